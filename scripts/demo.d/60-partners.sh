# shellcheck shell=bash
# A first start on a second device (a fresh container), with the partners switched on in the
# server's init answer: the player logs in through the social partner's consent sheet, the game
# reports an event, and a rewarded ad plays to its reward. Then what each partner endpoint
# received.
control POST init -d '{
  "features": {"facebook": true, "appsflyer": true, "firebase": true},
  "partners": {
    "af_dev_key": "demo-dev-key-0001", "af_app_id": "id1000000001",
    "af_start_event": "af_first_open", "fb_analytics_launch_event": "app_launch",
    "ad_sdk_key": "demo-ad-sdk-key-0001", "ad_unit_id": "rewarded-demo"
  }
}' >/dev/null
cat >"$out/script-partners.json" <<'EOF_SCRIPT'
[
  {"pause_ms": 1000},
  {"call": "init"},
  {"wait": "initResult"},
  {"call": "login"},
  {"pause_ms": 1500},
  {"tap": "facebook"},
  {"pause_ms": 1000},
  {"tap": "Agree"},
  {"pause_ms": 1000},
  {"tap": "facebook"},
  {"pause_ms": 1500},
  {"screenshot": "60-social-consent"},
  {"tap": "partner.sheet.accept"},
  {"wait": "login"},
  {"pause_ms": 2500},
  {"screenshot": "61-social-logged-in"},
  {"call": "event", "eventName": "level_up", "eventValue": "level_5"},
  {"pause_ms": 1000},
  {"call": "reserved", "json": {"type": "open_advertisement", "customData": "chest-7"}},
  {"pause_ms": 1500},
  {"screenshot": "62-rewarded-ad"},
  {"pause_ms": 5500},
  {"screenshot": "63-ad-reward"},
  {"tap": "partner.ad.close"},
  {"pause_ms": 1500},
  {"screenshot": "64-ad-closed"}
]
EOF_SCRIPT
main_container="$APP_CONTAINER"
export APP_CONTAINER="$out/container-partners"
mkdir -p "$APP_CONTAINER/Library/Device"
echo '{"status": "denied"}' >"$APP_CONTAINER/Library/Device/tracking.json"
play partners
export APP_CONTAINER="$main_container"
control GET partners | jq . >"$out/partner-calls.json"
echo "demo: what the partner endpoints received ($out/partner-calls.json):"
jq -r '.calls[] | "  \(.partner): \(.call) \(.body.arguments.name // "")"' "$out/partner-calls.json"
