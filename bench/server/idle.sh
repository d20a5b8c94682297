#!/usr/bin/env bash
# A crowd of idle connections against gravcart-server on loopback: COUNT
# connections (default 20,000) that send nothing, from many 127.x.y.z
# addresses (PER_ADDRESS each, below the per-address cap), held open while a
# new client checks the status once every 0.2 s. Prints how many the server
# kept, how many it turned away with 503, and how long each status check
# took until it was answered "up" (a 503 with Retry-After, then the retry).
#
#   bench/server/idle.sh [BUILD_DIR [SERVER_ARGUMENTS...]]
#
# Raises the descriptor limit to its hard maximum (ulimit -n) and spreads the
# crowd over processes of CROWD_SHARE connections each. Bounded: HOLD seconds of checks, only 127.0.0.0/8.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build}
[ $# -eq 0 ] || shift
count=${COUNT:-20000}
per_address=${PER_ADDRESS:-50}
hold=${HOLD:-10}
ulimit -n "$(ulimit -Hn)"  # for the server and each crowd process
cmake --build "$build" --target gravcart-server >/dev/null

work=$(mktemp -d /tmp/gravcart-idle-bench-XXXXXX)
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$build/server/gravcart-server" --listen "127.0.0.1:$port" --db "$work/challenges.db" "$@" \
  --log "$work/server.log" &
server_pid=$!
for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done

# One Python process holds at most CROWD_SHARE connections (the descriptor
# limit is per process); the checker runs beside them.
cat >"$work/idle.py" <<'PY'
import socket, statistics, sys, time

def crowd(port, first, count, per_address, hold):
    """Opens `count` silent connections, holds them `hold` s, reports what became of them."""
    sockets = []
    for i in range(first, first + count):
        n = i // per_address  # 127.1.0.1 onwards; the checks come from 127.0.0.1
        s = socket.socket()
        s.bind((f"127.{1 + n // 62500}.{n // 250 % 250}.{n % 250 + 1}", 0))
        s.setblocking(False)
        try:
            s.connect(("127.0.0.1", port))
        except BlockingIOError:
            pass
        sockets.append(s)
    time.sleep(hold)
    held = turned_away = closed = waiting = 0
    for s in sockets:
        try:
            s.getpeername()
        except OSError:
            waiting += 1  # its connect still waits on a full listen queue
            continue
        try:
            data = s.recv(4096)
            if data.startswith(b"HTTP/1.1 503"):
                turned_away += 1
            else:
                closed += 1
        except BlockingIOError:
            held += 1
        except OSError:
            closed += 1
    print(f"  {count} from {first}: {held} held open (by the server or in its listen queue), "
          f"{turned_away} answered 503, {closed} closed, {waiting} not connected yet")

def check_once(port):
    """Seconds until the status is answered "up", retrying after a 503; the first answer."""
    begun = time.monotonic()
    first = None
    while time.monotonic() - begun < 5:
        c = socket.create_connection(("127.0.0.1", port), timeout=5)
        c.sendall(b"GET /ServerStatus.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
        answer = b""
        while chunk := c.recv(4096):
            answer += chunk
        c.close()
        status = answer.split(b" ", 2)[1].decode() if answer else "none"
        first = first or (status, time.monotonic() - begun)
        if status == "200" and answer.endswith(b"up"):
            return time.monotonic() - begun, first
        time.sleep(0.05)
    return None, first

def check(port, hold):
    times, firsts, failed = [], [], 0
    end = time.monotonic() + hold
    while time.monotonic() < end:
        took, first = check_once(port)
        firsts.append(first)
        if took is None:
            failed += 1
        else:
            times.append(took)
        time.sleep(0.2)
    first_ms = [1000 * f[1] for f in firsts if f]
    kinds = "/".join(sorted(set(f[0] for f in firsts if f)))
    print(f"status checks: {len(times)} answered up, {failed} not within 5 s; first answers "
          f"{kinds}, median {statistics.median(first_ms):.1f} ms, max {max(first_ms):.1f} ms")
    if times:
        print(f"  until up: median {1000 * statistics.median(times):.1f} ms, "
              f"max {1000 * max(times):.1f} ms")
    return 0 if times and not failed and max(times) <= 1 else 1

if sys.argv[1] == "crowd":
    crowd(*(int(a) for a in sys.argv[2:]))
else:
    sys.exit(check(int(sys.argv[2]), int(sys.argv[3])))
PY
share=${CROWD_SHARE:-10000}
crowds=()
for ((first = 0; first < count; first += share)); do
  n=$((count - first < share ? count - first : share))
  python3 "$work/idle.py" crowd "$port" "$first" "$n" "$per_address" $((hold + 4)) &
  crowds+=($!)
done
sleep 3  # the crowd connects
echo "$count idle connections from $(((count + per_address - 1) / per_address)) addresses; checks for $hold s:"
set +e
python3 "$work/idle.py" check "$port" "$hold"
status=$?
set -e
for pid in "${crowds[@]}"; do wait "$pid"; done
grep -c "level=warning event=server msg=\"accept" "$work/server.log" | sed 's/^/accept failures logged: /' || true
exit $status
