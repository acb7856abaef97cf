# shellcheck shell=bash
# First start: the login home, the agreement, and a phone login with the SMS code the server
# sent (read from its control API and typed from a file); then the game logs out.
phone=5550100
code_file="$out/sms-code"
jq --arg code_file "$code_file" --arg phone "$phone" '
  map(if has("type_file") then .type_file = $code_file
      elif .type_text == "PHONE" then .type_text = $phone else . end)' >"$out/script-phone-login.json" <<'EOF'
[
  {"pause_ms": 1000},
  {"screenshot": "01-start"},
  {"call": "init"},
  {"wait": "initResult"},
  {"call": "login"},
  {"pause_ms": 1500},
  {"screenshot": "02-login-home"},
  {"tap": "phone"},
  {"pause_ms": 1000},
  {"screenshot": "03-agreement-alert"},
  {"tap": "Agree"},
  {"pause_ms": 1000},
  {"screenshot": "04-agreement-ticked"},
  {"tap": "phone"},
  {"pause_ms": 1500},
  {"screenshot": "05-phone-login"},
  {"tap": "phoneField"},
  {"type_text": "PHONE"},
  {"tap": "sendCodeButton"},
  {"pause_ms": 800},
  {"tap": "codeField"},
  {"type_file": "CODE_FILE", "timeout_ms": 10000},
  {"pause_ms": 1000},
  {"screenshot": "06-phone-code-typed"},
  {"pause_ms": 800},
  {"tap": "phoneLoginButton"},
  {"wait": "login"},
  {"pause_ms": 2500},
  {"screenshot": "07-phone-logged-in"},
  {"call": "logout"},
  {"wait": "logoutResult"}
]
EOF
# The code the server sent to the phone, once it has sent one, for the script to type.
(
  for _ in $(seq 1 300); do
    if answer="$(control GET "sms?phone=$phone" 2>/dev/null)"; then
      jq -r .code <<<"$answer" >"$code_file.part" && mv "$code_file.part" "$code_file"
      break
    fi
    sleep 0.2
  done
) &
code_pid=$!
background_pids+=("$code_pid")
play phone-login
kill "$code_pid" 2>/dev/null || true
wait "$code_pid" 2>/dev/null || true
