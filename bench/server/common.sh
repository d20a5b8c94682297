# Sourced by the server benchmarks: their tools, free ports, and the two
# servers gravcart-server is measured against on loopback, in the same rounds:
#   - nginx serving one challenge's exact bytes as static files (gzip_static);
#   - the PHP + SQLite reference (bench/server/php: the three requests of
#     docs/server.md as a small studio would first write them), under
#     php-fpm behind the same nginx.
# The tools are Debian's; what is missing is installed, by exactly:
#   apt-get install -y --no-install-recommends wrk nginx-light php-fpm php-sqlite3
# Uses $repo (the repository); sets server_pid, nginx_port and php_port.

bench_install_tools() {
  local missing=()
  command -v wrk >/dev/null || missing+=(wrk)
  command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || missing+=(nginx-light)
  compgen -G '/usr/sbin/php-fpm*' >/dev/null || missing+=(php-fpm)
  [ -d /usr/share/doc/php-sqlite3 ] || missing+=(php-sqlite3)
  [ ${#missing[@]} -gt 0 ] || return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "installing ${missing[*]}" >&2
  $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

wait_for_port() {
  for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0; sleep 0.1; done
  echo "nothing answers on port $1" >&2
  return 1
}

# gravcart-server on a fresh SQLite database, with the limits that would
# turn a benchmark's many connections from one address away lifted.
server_pid=""
start_gravcart() {  # binary port database threads
  rm -f "$3"*
  "$1" --listen "127.0.0.1:$2" --db "$3" --threads "$4" \
    --uploads-per-minute 0 --max-connections-per-address 10000 2>/dev/null &
  server_pid=$!
  wait_for_port "$2"
}

stop_gravcart() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true; fi
  server_pid=""
}

reference_pids=()

# Starts php-fpm with `workers` PHP processes and one nginx of `threads`
# workers: static files of `www` on $nginx_port, the PHP reference on
# $php_port with its database at `folder`/php/challenges.db. `folder` must be
# readable by other users (nginx's workers).
start_reference_servers() {  # folder www threads workers
  local folder=$1 www=$2 threads=$3 workers=$4
  local fpm
  fpm=$(compgen -G '/usr/sbin/php-fpm*' | sort -V | tail -n 1)
  mkdir -p "$folder/php" "$folder/nginx"
  cat >"$folder/php/fpm.conf" <<CONF
[global]
pid = $folder/php/fpm.pid
error_log = $folder/php/fpm.log
daemonize = no
[challenges]
listen = $folder/php/fpm.sock
listen.mode = 0666
listen.backlog = 4096
pm = static
pm.max_children = $workers
env[GRAVCART_DB] = $folder/php/challenges.db
CONF
  # -R: the benchmarks run as root here; PHP keeps its files in the folder.
  "$fpm" -R -y "$folder/php/fpm.conf" &
  reference_pids+=($!)

  nginx_port=$(free_port)
  php_port=$(free_port)
  cat >"$folder/nginx/nginx.conf" <<CONF
daemon off;
worker_processes $threads;
error_log $folder/nginx/error.log;
pid $folder/nginx/nginx.pid;
events { worker_connections 4096; }
http {
  access_log off;
  sendfile on;
  tcp_nodelay on;
  keepalive_requests 1000000;
  default_type text/plain;
  client_body_temp_path $folder/nginx/body;
  proxy_temp_path $folder/nginx/proxy;
  fastcgi_temp_path $folder/nginx/fastcgi;
  uwsgi_temp_path $folder/nginx/uwsgi;
  scgi_temp_path $folder/nginx/scgi;
  server { listen 127.0.0.1:$nginx_port; root $www; gzip_static on; }
  server {
    listen 127.0.0.1:$php_port;
    root $repo/bench/server/php;
    # A full race's form is 1.3 MB, its gzip download about 0.5 MB: both in memory.
    client_max_body_size 16m;
    client_body_buffer_size 2m;
    location ~ ^/(ServerStatus|LoadChallenge|SaveChallenge)\.php\$ {
      include /etc/nginx/fastcgi_params;
      fastcgi_param SCRIPT_FILENAME \$document_root\$fastcgi_script_name;
      fastcgi_buffers 16 64k;
      fastcgi_pass unix:$folder/php/fpm.sock;
    }
  }
}
CONF
  "$(command -v nginx || echo /usr/sbin/nginx)" -p "$folder/nginx" -c "$folder/nginx/nginx.conf" &
  reference_pids+=($!)
  wait_for_port "$nginx_port"
  wait_for_port "$php_port"
  for _ in $(seq 100); do
    [ "$(curl -s --max-time 5 "http://127.0.0.1:$php_port/ServerStatus.php")" = up ] && return 0
    sleep 0.1
  done
  echo "the PHP reference does not answer" >&2
  return 1
}

stop_reference_servers() {
  local pid
  for pid in "${reference_pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; done
  reference_pids=()
}

# A fresh database for the PHP reference (each request opens the file anew).
reset_php_database() {  # folder
  rm -f "$1"/php/challenges.db*
}

# Uploads every form to the server at `base` (gravcart-server or the PHP
# reference); fails unless each is stored.
upload_forms() {  # base form...
  local base=$1 form status
  shift
  for form in "$@"; do
    status=$(curl -s -o /dev/null -w '%{http_code}' --max-time 30 \
      -H 'Content-Type: application/x-www-form-urlencoded' --data-binary "@$form" "$base/SaveChallenge.php")
    [ "$status" = 200 ] || { echo "an upload to $base answered $status" >&2; return 1; }
  done
}

# "answers/s non-2xx socket-errors" of one wrk run, from its output on
# stdin: the rate counts only 2xx answers, so refusals never pass as work.
wrk_rate() {
  awk '/ requests in / { n = $1 } /^Requests\/sec:/ { r = $2 } /Non-2xx/ { b = $5 }
       /Socket errors/ { e = $4 + $6 + $8 + $10; gsub(",", "", e) }
       END { printf "%.2f %d %d\n", (n > 0 ? r * (n - b) / n : 0), b, e }'
}

# The median of numbers on stdin, one or more a line.
median() {
  tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

ratio() {  # a b: a / b to two places
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'
}
