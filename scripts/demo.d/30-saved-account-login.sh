# shellcheck shell=bash
# Third start: the player opens the user centre from the floating ball and logs out there, so
# the game's next login shows the saved accounts; the player opens the list, picks the account
# registered on the start before and logs in with its saved session (a token login, which the
# server accepts: that session is still current).
cat >"$out/script-saved-account-login.json" <<'EOF'
[
  {"pause_ms": 1000},
  {"call": "init"},
  {"wait": "initResult"},
  {"call": "login"},
  {"wait": "login"},
  {"pause_ms": 2500},
  {"tap": "sdk.floatingBall"},
  {"pause_ms": 2500},
  {"tap": "Log out"},
  {"wait": "logoutResult"},
  {"pause_ms": 1000},
  {"call": "login"},
  {"pause_ms": 2000},
  {"screenshot": "30-saved-accounts"},
  {"tap": "aria2026"},
  {"pause_ms": 1000},
  {"screenshot": "31-saved-accounts-list"},
  {"tap": "aria2026"},
  {"pause_ms": 800},
  {"tap": "savedAccountLoginButton"},
  {"wait": "login"},
  {"pause_ms": 2500},
  {"screenshot": "32-saved-account-logged-in"}
]
EOF
play saved-account-login
