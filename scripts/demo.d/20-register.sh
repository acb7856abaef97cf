# shellcheck shell=bash
# Second start, after the server has forgotten the session: the saved accounts, "use another
# account", and the registration of a named account from the account screen, which logs in.
control POST expire-tokens -d '{}' >/dev/null
cat >"$out/script-register.json" <<'EOF'
[
  {"pause_ms": 1000},
  {"call": "init"},
  {"wait": "initResult"},
  {"call": "login"},
  {"pause_ms": 2000},
  {"screenshot": "08-saved-accounts"},
  {"tap": "Use another account"},
  {"pause_ms": 1500},
  {"screenshot": "09-login-home-again"},
  {"tap": "account"},
  {"pause_ms": 1000},
  {"tap": "Agree"},
  {"pause_ms": 1000},
  {"tap": "account"},
  {"pause_ms": 1500},
  {"screenshot": "10-account-login"},
  {"tap": "registerButton"},
  {"pause_ms": 1500},
  {"tap": "accountField"},
  {"type_text": "aria2026"},
  {"pause_ms": 800},
  {"tap": "passwordField"},
  {"type_text": "secret123"},
  {"pause_ms": 1000},
  {"screenshot": "11-register"},
  {"pause_ms": 800},
  {"tap": "accountSubmitButton"},
  {"wait": "login"},
  {"pause_ms": 2500},
  {"screenshot": "12-registered-logged-in"}
]
EOF
play register
