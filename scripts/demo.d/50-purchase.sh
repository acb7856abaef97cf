# shellcheck shell=bash
# Third start: the saved session logs in by token, and the game buys 60 gems. The server offers
# two pay channels, so the pay-method chooser opens; the player picks the store, confirms on the
# store's sheet, the server verifies the receipt, and the game hears that it was paid. Then the
# server's delivery record of the purchase.
control POST order-answer -d '{"channels": [
  {"name": "App Store", "type": "appstore", "tag": "Pay with your [[store account]]"},
  {"name": "Web pay", "type": "webpay", "tag": "Card or wallet on the web"}
]}' >/dev/null
cat >"$out/script-purchase.json" <<'JSON'
[
  {"pause_ms": 1000},
  {"call": "init"},
  {"wait": "initResult"},
  {"call": "login"},
  {"wait": "login"},
  {"pause_ms": 3000},
  {"call": "pay", "orderNumber": "demo-order-1", "productId": "com.example.skyharbor.gems60",
   "amount": 6,
   "json": {"ZoneID": 1, "ZoneName": "Harbor", "RoleID": 1001, "RoleName": "Aria",
            "RoleLevel": 12, "ProductName": "60 gems", "ProductDesc": "A pouch of 60 gems"}},
  {"pause_ms": 1500},
  {"screenshot": "50-pay-chooser"},
  {"tap": "appstore"},
  {"pause_ms": 500},
  {"tap": "payButton"},
  {"pause_ms": 1500},
  {"screenshot": "51-store-sheet"},
  {"tap": "store.purchase.buy"},
  {"wait": "payResult", "timeout_ms": 20000},
  {"pause_ms": 1500},
  {"screenshot": "52-paid"}
]
JSON
play purchase
echo "demo: the server's deliveries (transaction: order and count):"
control GET deliveries | jq -r '.deliveries | to_entries[] | "  \(.key): \(.value.order_no) x\(.value.count)"'
