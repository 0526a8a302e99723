#!/usr/bin/env bash
# Installs what is missing, builds in release mode, starts the game server, the relay and the
# ad server on loopback, waits until each answers, then opens the game client's window.
#
# Servers already listening on their ports are reused and left running; a run stops only the
# servers it started. So a second player's window on the same machine is
#   scripts/run.sh --data-dir DIR
# while the first is open. Arguments are passed to the client (try --help). Two people at one
# online table on this machine: scripts/run.sh --online in one terminal, then
#   scripts/run.sh --online --data-dir DIR
# in another (each window its own account); both press ready and computer players take the
# other seats.
# Settings from the environment:
#   DAIFUGO_DATA_DIR         the client's data folder (default ~/.local/share/daifugo;
#                            --data-dir DIR wins)
#   DAIFUGO_SERVER_DIR       the servers' databases, secret and logs (default
#                            ~/.local/share/daifugo)
#   DAIFUGO_GAMESERVER_PORT  game server port (default 8080)
#   DAIFUGO_RELAY_PORT       relay port (default 5056)
#   DAIFUGO_RELAY_PORTS      how many consecutive ports the relay listens on (default 1)
#   DAIFUGO_ADSERVER_PORT    ad server port (default 8081)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release

bin=build/release
server_dir="${DAIFUGO_SERVER_DIR:-$HOME/.local/share/daifugo}"
game_port="${DAIFUGO_GAMESERVER_PORT:-8080}"
relay_port="${DAIFUGO_RELAY_PORT:-5056}"
relay_ports="${DAIFUGO_RELAY_PORTS:-1}"
ad_port="${DAIFUGO_ADSERVER_PORT:-8081}"
mkdir -p "$server_dir"
secret="$server_dir/gameserver/secret"

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

tcp_answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
udp_bound() { ss -Hlun "sport = :$1" 2>/dev/null | grep -q .; }

# Waits until the check passes, giving up when the started process ends or after 10 s.
wait_for() {
  local name="$1" pid="$2" log="$3"
  shift 3
  for _ in $(seq 100); do
    "$@" && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "run: $name did not start; see $log" >&2
      exit 1
    fi
    sleep 0.1
  done
  echo "run: $name does not answer; see $log" >&2
  exit 1
}

# Every local client comes from 127.0.0.1: the per-address limits are lifted for them.
local_conf="$server_dir/gameserver-local.conf"
cat >"$local_conf" <<'CONF'
requests_per_second = 100000
request_burst = 100000
accounts_per_minute = 100000
max_connections_per_address = 1024
max_connections = 1024
CONF

if tcp_answers "$game_port"; then
  echo "run: reusing the game server on port $game_port"
else
  DAIFUGO_DATA_DIR="$server_dir" "$bin/backend/daifugo-gameserver" --port "$game_port" \
    --config "$local_conf" >"$server_dir/gameserver.log" 2>&1 &
  pids+=($!)
  # The game server writes the shared secret on its first start; the relay reads the same file.
  wait_for "the game server" "$!" "$server_dir/gameserver.log" \
    bash -c "[ -s '$secret' ] && (exec 3<>/dev/tcp/127.0.0.1/$game_port) 2>/dev/null"
fi

if udp_bound "$relay_port"; then
  echo "run: reusing the relay on port $relay_port"
else
  "$bin/backend/daifugo-relay" --port "$relay_port" --port-count "$relay_ports" \
    --secret-file "$secret" \
    --max-pending-per-address 1024 >"$server_dir/relay.log" 2>&1 &
  pids+=($!)
  wait_for "the relay" "$!" "$server_dir/relay.log" \
    bash -c "grep -q 'listening on' '$server_dir/relay.log'"
fi

if tcp_answers "$ad_port"; then
  echo "run: reusing the ad server on port $ad_port"
else
  "$bin/backend/daifugo-adserver" --port "$ad_port" --db "$server_dir/adserver.sqlite" \
    >"$server_dir/adserver.log" 2>&1 &
  pids+=($!)
  wait_for "the ad server" "$!" "$server_dir/adserver.log" tcp_answers "$ad_port"
fi

export DAIFUGO_GAMESERVER_PORT="$game_port"
export DAIFUGO_RELAY="127.0.0.1:$relay_port"
export DAIFUGO_RELAY_PORTS="$relay_ports"
export AD_SERVER_URL="http://127.0.0.1:$ad_port"
"$bin/src/daifugo" "$@"
