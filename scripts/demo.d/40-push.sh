# shellcheck shell=bash
# Third start, still logged in: the floating ball after the login, then a badge, a marquee and an
# alert published through the server's control API while the game runs, each once the previous
# screenshot is written.
cat >"$out/script-push.json" <<'EOF2'
[
  {"pause_ms": 1000},
  {"call": "init"},
  {"wait": "initResult"},
  {"call": "login"},
  {"wait": "login"},
  {"pause_ms": 2500},
  {"screenshot": "40-ball"},
  {"pause_ms": 1500},
  {"screenshot": "41-ball-badge"},
  {"pause_ms": 4500},
  {"screenshot": "42-marquee"},
  {"pause_ms": 1500},
  {"screenshot": "43-alert"},
  {"tap": "Got it"},
  {"pause_ms": 1000}
]
EOF2
# Each message goes out once the screenshot before it is on disk.
(
  publish_after() {
    for _ in $(seq 1 300); do
      [ -f "$out/screenshots/$1.png" ] && break
      sleep 0.1
    done
    control POST push -d "{\"topic\": \"publisher/broadcast\", \"message\": $2}" >/dev/null
  }
  publish_after 40-ball '{"type": "ball_badge", "status": "show"}'
  publish_after 41-ball-badge '{"type": "marquee", "text": "Double rewards this weekend", "repeat": 1,
    "duration": 8, "font_size": 15, "text_color": "#FFFFFF", "background_color": "#1E3A5F",
    "background_alpha": 0.85, "top": 268}'
  publish_after 42-marquee '{"type": "alert", "title": "Notice",
    "text": "Maintenance tonight at 02:00", "buttons": [{"title": "Got it"}]}'
) &
push_pid=$!
background_pids+=("$push_pid")
play push
wait "$push_pid" 2>/dev/null || true
