# shellcheck shell=bash
# Fourth start: after the login the player taps the floating ball, which opens the user centre
# page; the page asks the bridge for the player's details and shows them, and its "Change
# password" link opens the change-password screen, where the player changes the password of the
# account registered before.
cat >"$out/script-user-centre.json" <<'EOF'
[
  {"pause_ms": 1000},
  {"call": "init"},
  {"wait": "initResult"},
  {"call": "login"},
  {"wait": "login"},
  {"pause_ms": 2500},
  {"screenshot": "33-floating-ball"},
  {"tap": "sdk.floatingBall"},
  {"pause_ms": 3000},
  {"screenshot": "34-user-centre"},
  {"tap": "Change password"},
  {"pause_ms": 1500},
  {"screenshot": "35-change-password"},
  {"tap": "oldPasswordField"},
  {"type_text": "secret123"},
  {"tap": "newPasswordField"},
  {"type_text": "secret456"},
  {"pause_ms": 1000},
  {"screenshot": "36-change-password-typed"},
  {"tap": "changePasswordButton"},
  {"pause_ms": 3000},
  {"screenshot": "37-password-changed"}
]
EOF
play user-centre
