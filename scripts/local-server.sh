# Sourced by the play scripts: starts the local challenge server on loopback
# unless one answers already, and gives every track and power group it has
# no challenger for races driven by the cart bot.
#
#   start_local_server PORT DATABASE [SERVER-OPTIONS...]
#
# Needs build/server/gravcart-server and build/app/gravcart-seed. Sets
# server_pid (empty when a server was running already) and stops the server
# when the calling script exits.
start_local_server() {
  local port=$1 database=$2
  shift 2
  local url="http://127.0.0.1:$port"
  server_pid=""
  curl -fs --max-time 1 "$url/ServerStatus.php" >/dev/null 2>&1 && return 0
  # One player on loopback: no upload limit, so the seed goes through at once.
  build/server/gravcart-server --listen "127.0.0.1:$port" --db "$database" \
    --uploads-per-minute 0 "$@" 2>>"$(dirname "$database")/server.log" &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    curl -fs --max-time 1 "$url/ServerStatus.php" >/dev/null 2>&1 && break
    sleep 0.1
  done
  build/app/gravcart-seed --server "$url" --only-empty ||
    echo "seeding the local server failed; playing on" >&2
}
