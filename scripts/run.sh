#!/usr/bin/env bash
# Installs what is missing, builds in release mode, starts the game server and the relay on
# loopback (their database and secret in the data folder) with the ad server, then runs the
# game client.
# Arguments are passed to the client (try --help). Settings from the environment:
#   DAIFUGO_DATA_DIR         data folder (default ~/.local/share/daifugo)
#   DAIFUGO_GAMESERVER_PORT  game server port (default 8080)
#   DAIFUGO_RELAY_PORT       relay port (default 5056)
#   DAIFUGO_ADSERVER_PORT    ad server port (default 8081)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release

bin=build/release
export DAIFUGO_DATA_DIR="${DAIFUGO_DATA_DIR:-$HOME/.local/share/daifugo}"
mkdir -p "$DAIFUGO_DATA_DIR"
secret="$DAIFUGO_DATA_DIR/gameserver/secret"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

# Every local client comes from 127.0.0.1: the per-address limits are lifted for them.
local_conf="$DAIFUGO_DATA_DIR/gameserver-local.conf"
cat >"$local_conf" <<'CONF'
requests_per_second = 100000
request_burst = 100000
accounts_per_minute = 100000
max_connections_per_address = 1024
max_connections = 1024
CONF
"$bin/backend/daifugo-gameserver" --port "${DAIFUGO_GAMESERVER_PORT:-8080}" --config "$local_conf" \
  >"$DAIFUGO_DATA_DIR/gameserver.log" 2>&1 &
pids+=($!)
# The game server writes the shared secret on its first start; the relay reads the same file.
for _ in $(seq 50); do
  [ -s "$secret" ] && break
  kill -0 "${pids[0]}" 2>/dev/null || { echo "run: the game server did not start; see $DAIFUGO_DATA_DIR/gameserver.log" >&2; exit 1; }
  sleep 0.1
done
"$bin/backend/daifugo-relay" --port "${DAIFUGO_RELAY_PORT:-5056}" --secret-file "$secret" \
  --max-pending-per-address 1024 \
  >"$DAIFUGO_DATA_DIR/relay.log" 2>&1 &
pids+=($!)

ad_port="${DAIFUGO_ADSERVER_PORT:-8081}"
"$bin/backend/daifugo-adserver" --port "$ad_port" --db "$DAIFUGO_DATA_DIR/adserver.sqlite" \
  >"$DAIFUGO_DATA_DIR/adserver.log" 2>&1 &
pids+=($!)
export AD_SERVER_URL="http://127.0.0.1:$ad_port"

"$bin/src/daifugo" "$@"
