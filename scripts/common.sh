# Shared by the run and test commands: packages, build, private MariaDB.
# shellcheck shell=bash

# pennar_abs_dir VAR PATH: sets VAR to PATH as an absolute path without "."
# or ".." parts, read as cd reads it (its links kept), with no process
# started: a start with nothing to do spends its time on nothing else.
pennar_abs_dir() {
  local -n out=$1
  local path=$2 part
  [[ $path == /* ]] || path=$PWD/$path
  local -a parts=() kept=()
  IFS=/ read -r -a parts <<<"$path"
  for part in "${parts[@]}"; do
    case $part in
      '' | .) ;;
      ..) [ ${#kept[@]} -eq 0 ] || unset 'kept[-1]' ;;
      *) kept+=("$part") ;;
    esac
  done
  local joined
  printf -v joined '/%s' "${kept[@]}"
  out=${joined:-/}
}

pennar_abs_dir PENNAR_ROOT "${BASH_SOURCE[0]%/*}/.."
[[ ${BASH_SOURCE[0]} == */* ]] || pennar_abs_dir PENNAR_ROOT ..

# Several checkouts of the tree share one compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PENNAR_ROOT}" CCACHE_NOHASHDIR=1

PENNAR_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-charts-dev libqt6sql6-mysql libgl-dev
  libmariadb-dev mariadb-server mariadb-client
  libcurl4-openssl-dev libssl-dev libzip-dev libsecret-1-dev libshp-dev libxlsxwriter-dev libxml2-dev
  xdg-utils fonts-liberation2 fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev poppler-utils libxml2-utils zip unzip clang-format
  galera-4 rsync jq libqscintilla2-qt6-dev python3-pyftpdlib cups-daemon cups-client eatmydata
  qt6-translations-l10n openssl
)

# Installs the Debian packages that are missing; as a normal user prints the
# apt-get line and stops. The package manager is asked once for all of them,
# and not at all while the stamp of the last check that found every one is
# newer than its database (nothing was installed or removed since) and names
# the same packages: two stat checks and a read, nothing started.
pennar_install_packages() {
  local stamp="${PENNAR_BUILD_DIR:-$PENNAR_ROOT/build}/.packages-ok" want="${PENNAR_PACKAGES[*]}"
  if [ -f "$stamp" ] && [ "$stamp" -nt /var/lib/dpkg/status ] && [ "$(<"$stamp")" = "$want" ]; then
    return 0
  fi
  local -A have=()
  local missing=() p
  while read -r p; do
    have[$p]=1
  done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PENNAR_PACKAGES[@]}" 2>/dev/null |
           awk '$2 == "install" && $3 == "ok" && $4 == "installed" {print $1}')
  for p in "${PENNAR_PACKAGES[@]}"; do
    [ -n "${have[$p]:-}" ] || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "Hiányzó csomagok. Telepítse rendszergazdaként:" >&2
      echo "  apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
  fi
  mkdir -p "$(dirname "$stamp")"
  echo "$want" >"$stamp"
}

# The C++ files the formatter keeps: every tracked .cpp and .h.
pennar_cxx_files() {
  git -C "$PENNAR_ROOT" ls-files -z -- '*.cpp' '*.h'
}

# pennar_format_check: lists the files clang-format would change and fails
# when there is one (scripts/format mends them).
pennar_format_check() {
  local bad
  bad=$(cd "$PENNAR_ROOT" && pennar_cxx_files |
        xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run 2>&1 | grep -o '^[^:]*:[0-9]*:[0-9]*: warning' |
        cut -d: -f1 | sort -u || true)
  if [ -n "$bad" ]; then
    echo "Nem a clang-format szerint formázott fájlok (javítás: scripts/format):" >&2
    echo "$bad" >&2
    return 1
  fi
}

# pennar_build_unchanged DIR MARK ARGS: true when MARK, made when the last
# complete build of its target with the options ARGS began, still holds:
# the folder is configured, no package was installed or removed since, and
# nothing of the tree changed since (no file or folder whose status changed
# after it: an edit, a file added, removed or renamed, a time set back).
# Only stat checks: the build tool is not started.
pennar_build_unchanged() {
  local dir=$1 mark=$2 args=$3
  [ -f "$mark" ] && [ -f "$dir/build.ninja" ] && [ -f "$dir/CMakeCache.txt" ] &&
    [ "$mark" -nt /var/lib/dpkg/status ] && [ "$(<"$mark")" = "$args" ] || return 1
  [ -z "$(find "$PENNAR_ROOT" \( -path "$PENNAR_ROOT/.git" -o -path "$dir" -o \
           -path "$PENNAR_ROOT/build" -o -path "$PENNAR_ROOT/build-*" -o -path "$PENNAR_ROOT/gen-*" -o \
           -path "$PENNAR_ROOT/testdb" -o -path "$PENNAR_ROOT/Testing" \) -prune -o \
           -cnewer "$mark" -print -quit 2>/dev/null)" ]
}

# pennar_build BUILD_DIR TARGET [cmake args...]  (TARGET "all" builds everything)
# Nothing is started when nothing changed since the last build of TARGET
# with the same options (pennar_build_unchanged).
pennar_build() {
  local dir=$1 target=$2; shift 2
  local mark="$dir/.built-$target"
  pennar_build_unchanged "$dir" "$mark" "$*" && return 0
  # AUTOMOC keeps a stale list of headers when files come and go between
  # builds (branch switches, merges). Its folders are dropped only when the
  # set of source files changed since the last build: dropping them on every
  # build reruns moc and relinks everything on an unchanged tree.
  mkdir -p "$dir"
  # The mark's time is the build's start: what changes while it builds is
  # built again next time.
  rm -f "$mark"
  printf '%s\n' "$*" >"$mark.new"
  local files args
  files=$(cd "$PENNAR_ROOT" && { git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h'; } |
          LC_ALL=C sort | cksum)
  args=$(printf '%s\n' "$@" | cksum)
  local same=0
  if [ -f "$dir/.source-list" ] && [ "$(cat "$dir/.source-list")" = "$files" ]; then
    same=1
  else
    rm -rf "$dir"/*_autogen
  fi
  # The build tool is configured again only when the build folder is not
  # configured yet, the set of source files changed, or other options are
  # asked for (none asked keeps the folder's own). A changed CMakeLists.txt
  # is seen by ninja itself, which configures again before it builds.
  if [ $same -eq 0 ] || [ ! -f "$dir/build.ninja" ] || [ ! -f "$dir/CMakeCache.txt" ] ||
     { [ $# -gt 0 ] && [ "$(cat "$dir/.configure-args" 2>/dev/null)" != "$args" ]; }; then
    cmake -S "$PENNAR_ROOT" -B "$dir" -G Ninja "$@" >/dev/null || return
    [ $# -eq 0 ] || echo "$args" >"$dir/.configure-args"
  fi
  cmake --build "$dir" -j "${PENNAR_JOBS:-$(nproc)}" --target "$target" || return
  echo "$files" >"$dir/.source-list"
  mv -f "$mark.new" "$mark"
}

# pennar_server_tool NAME: the path of a MariaDB server program. Debian puts
# mariadbd in /usr/sbin, which is not on an ordinary user's PATH.
pennar_server_tool() {
  local name=$1 p
  for p in "$(command -v "$name" 2>/dev/null || true)" "/usr/sbin/$name" "/usr/bin/$name" \
           "/usr/local/sbin/$name" "/usr/local/bin/$name"; do
    if [ -n "$p" ] && [ -x "$p" ]; then
      echo "$p"
      return 0
    fi
  done
  echo "A(z) $name program nem található; telepítse a mariadb-server csomagot." >&2
  return 1
}

# pennar_db_start DIR: starts a throw-away MariaDB for the tests whose files
# live in DIR (data, socket, log), on a Unix socket and a free loopback port,
# root without password, tuned for speed rather than durability (the
# privilege tables' log too: without it every GRANT waits for a disk flush,
# and each test grants its program account's role a few hundred rights).
# Sets PENNAR_DB_SOCKET and PENNAR_DB_PORT. Does nothing when it already runs.
pennar_db_start() {
  local dir=$1
  mkdir -p "$dir/tmp"
  dir=$(cd "$dir" && pwd)
  PENNAR_DB_SOCKET="$dir/mysqld.sock"
  if [ -f "$dir/port" ] && [ -S "$PENNAR_DB_SOCKET" ] &&
     mariadb --no-defaults --socket="$PENNAR_DB_SOCKET" -uroot -e 'SELECT 1' >/dev/null 2>&1; then
    PENNAR_DB_PORT=$(cat "$dir/port")
    export PENNAR_DB_SOCKET PENNAR_DB_PORT
    return 0
  fi
  local user; user=$(id -un)
  local mariadbd installdb
  mariadbd=$(pennar_server_tool mariadbd) || return 1
  installdb=$(pennar_server_tool mariadb-install-db) || return 1
  if [ ! -d "$dir/data/mysql" ]; then
    # The install's server keeps its temporary tables in the folder's own
    # tmp, as the server itself does: in the shared /tmp two installs at
    # once can meet on one temporary table's name.
    "$installdb" --no-defaults --auth-root-authentication-method=normal \
      --datadir="$dir/data" --user="$user" --skip-test-db --tmpdir="$dir/tmp" \
      >"$dir/install.log" 2>&1 ||
      { cat "$dir/install.log" >&2; return 1; }
  fi
  # A port found free is free only until someone else binds it: a server
  # that finds it taken stops at once, and the next try takes another.
  local port try server i
  for try in $(seq 1 20); do
    port=$(( 20000 + (RANDOM % 20000) ))
    while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
    echo "$port" >"$dir/port"
    rm -f "$PENNAR_DB_SOCKET"
    : >"$dir/mysqld.err"
    # The server's data goes with it, so it never waits for the disk:
    # eatmydata turns its flushes (a few for every CREATE, ALTER and DROP)
    # into nothing.
    local nosync=()
    command -v eatmydata >/dev/null 2>&1 && nosync=(eatmydata)
    "${nosync[@]}" "$mariadbd" --no-defaults --user="$user" --datadir="$dir/data" \
      --socket="$PENNAR_DB_SOCKET" --port="$port" --bind-address=127.0.0.1 \
      --pid-file="$dir/mysqld.pid" --log-error="$dir/mysqld.err" --tmpdir="$dir/tmp" \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_hungarian_ci \
      --sql-mode=STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION \
      --innodb-buffer-pool-size=512M --innodb-flush-log-at-trx-commit=2 \
      --innodb-doublewrite=0 --skip-log-bin --max-connections=500 \
      --aria-group-commit=soft --aria-group-commit-interval=100000 \
      --log-bin-trust-function-creators=1 >/dev/null 2>&1 &
    server=$!
    for i in $(seq 1 300); do
      mariadb --no-defaults --socket="$PENNAR_DB_SOCKET" -uroot -e 'SELECT 1' >/dev/null 2>&1 && break
      kill -0 "$server" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$server" 2>/dev/null && break
    grep -q 'Address already in use' "$dir/mysqld.err" || break
  done
  if ! mariadb --no-defaults --socket="$PENNAR_DB_SOCKET" -uroot -e 'SELECT 1' >/dev/null 2>&1; then
    echo "A MariaDB szerver nem indult el:" >&2
    tail -20 "$dir/mysqld.err" >&2
    return 1
  fi
  PENNAR_DB_PORT=$port
  export PENNAR_DB_SOCKET PENNAR_DB_PORT
}

# pennar_db_stop DIR
pennar_db_stop() {
  local dir=$1 pid
  [ -f "$dir/mysqld.pid" ] || return 0
  pid=$(cat "$dir/mysqld.pid")
  kill "$pid" 2>/dev/null || return 0
  local i
  for i in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}

# ---- the private database of scripts/run ----
#
# DIR (normally ~/.local/share/pennar/db) holds, all of it readable by the
# owner only (folders 0700, files 0600):
#   data/          the server's data and its binary log (binlog.*)
#   run/           the socket and the pid file: the only way in
#   tmp/           the server's temporary files
#   mysqld.err     the server's log
#   program-jelszo the generated password of the program's account
#   tls/           the server's certificate and key, made at the first
#                  start that listens on the network
#   mentes/        the full backups (see pennar_private_backup)
# The server flushes every commit to disk (redo log and binary log),
# writes pages through the doublewrite buffer, and listens on no network
# port unless PENNAR_DB_LISTEN=ADDRESS:PORT asks for a shared server, which
# takes only TLS connections there (the socket stays as it is). The
# owner of the files administers it as a MariaDB user of the same name, and
# root as root, both only through the socket (unix_socket authentication);
# the program logs in as PENNAR_PROGRAM_USER with the generated password.

PENNAR_PROGRAM_USER=pennar_program
PENNAR_PRIVATE_DB=pennar

# The client as the administrator (the owner of the files) of DIR's server.
pennar_private_admin() {
  local dir=$1; shift
  mariadb --no-defaults --socket="$dir/run/mysqld.sock" -u "$(id -un)" "$@"
}

# True when DIR's server answers its administrator.
pennar_private_up() {
  [ -S "$1/run/mysqld.sock" ] && pennar_private_admin "$1" -e 'SELECT 1' >/dev/null 2>&1
}

# True when DIR's server of this version runs (no port file of an older
# one): the process its pid file names is a MariaDB server and its socket
# is there. Only files are read, no process is started. Asked under the
# start lock: whoever started the server held it until the server answered
# and its database was ready, and a watcher stops it only while no program
# holds its share.
pennar_private_running() {
  local dir=$1 pid="" comm=""
  [ -S "$dir/run/mysqld.sock" ] && [ ! -f "$dir/port" ] || return 1
  { read -r pid <"$dir/run/mysqld.pid"; } 2>/dev/null && [[ $pid =~ ^[0-9]+$ ]] || return 1
  { read -r comm <"/proc/$pid/comm"; } 2>/dev/null && [ "$comm" = mariadbd ]
}

# Stops the server whose pid file is FILE; waits up to 20 s, then kills it.
pennar_pidfile_stop() {
  local file=$1 pid i
  [ -f "$file" ] || return 0
  pid=$(cat "$file" 2>/dev/null) || return 0
  [[ $pid =~ ^[0-9]+$ ]] || return 0
  kill "$pid" 2>/dev/null || return 0
  for i in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}

# The server's network options: none, or PENNAR_DB_LISTEN=ADDRESS:PORT.
pennar_private_net_args() {
  local listen=${PENNAR_DB_LISTEN:-}
  if [ -z "$listen" ]; then
    echo "--skip-networking"
    return 0
  fi
  local addr=${listen%:*} port=${listen##*:}
  if [ "$addr" = "$listen" ] || ! [[ $port =~ ^[0-9]{1,5}$ ]] || [ "$port" -lt 1 ] ||
     [ "$port" -gt 65535 ] || ! [[ $addr =~ ^[A-Za-z0-9.:_-]+$ ]]; then
    echo "Érvénytelen PENNAR_DB_LISTEN érték: $listen (helyesen CÍM:PORT, pl. 192.168.1.10:3306)" >&2
    return 1
  fi
  echo "--bind-address=$addr --port=$port"
}

# pennar_private_tls DIR: the certificate and key of DIR's server, made on
# first use (a self-signed certificate: the workstations keep its
# fingerprint when their connection is set up and refuse any other).
pennar_private_tls() {
  local tls="$1/tls"
  [ -s "$tls/server-cert.pem" ] && [ -s "$tls/server-key.pem" ] && return 0
  (
    umask 077
    mkdir -p "$tls"
    chmod 700 "$tls"
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -sha256 \
      -days 9125 -subj "/CN=Pennar adatbazis $(hostname 2>/dev/null || echo)" \
      -keyout "$tls/server-key.new" -out "$tls/server-cert.new" >/dev/null 2>"$tls/openssl.log" ||
      { cat "$tls/openssl.log" >&2; exit 1; }
    chmod 600 "$tls/server-key.new" "$tls/server-cert.new"
    mv -f "$tls/server-key.new" "$tls/server-key.pem"
    mv -f "$tls/server-cert.new" "$tls/server-cert.pem"
    rm -f "$tls/openssl.log"
  ) || { echo "A kiszolgáló tanúsítványa nem készült el." >&2; return 1; }
}

# The SHA-256 fingerprint of DIR's server certificate (AA:BB:...), as a
# workstation's connection dialog asks for it.
pennar_private_fingerprint() {
  openssl x509 -in "$1/tls/server-cert.pem" -noout -fingerprint -sha256 | sed 's/^[^=]*=//'
}

# Makes every file of DIR readable by the owner only.
pennar_private_modes() {
  local dir=$1
  find "$dir" -type d -exec chmod 700 {} +
  find "$dir" -type f -exec chmod 600 {} +
}

# A database made by the earlier run command (TCP port, socket 0777 in DIR,
# root without password) is taken over with its data: its server was
# stopped and the new one runs on the same data; here root and the owner
# get socket authentication, the other root and anonymous accounts go.
pennar_private_takeover() {
  local dir=$1 admin; admin=$(id -un)
  local client=(mariadb --no-defaults --socket="$dir/run/mysqld.sock")
  # Until the owner's account exists the old root logs in without password.
  if pennar_private_admin "$dir" -e 'SELECT 1' >/dev/null 2>&1; then
    client+=(-u "$admin")
  else
    client+=(-uroot)
  fi
  local drops
  drops=$("${client[@]}" -N -e "SELECT CONCAT('DROP USER ', QUOTE(User), '@', QUOTE(Host), ';')
    FROM mysql.global_priv WHERE (User = 'root' AND Host <> 'localhost') OR User = ''") ||
    return 1
  "${client[@]}" <<<"SET SESSION sql_log_bin = 0;
CREATE USER IF NOT EXISTS '$admin'@'localhost' IDENTIFIED VIA unix_socket;
ALTER USER '$admin'@'localhost' IDENTIFIED VIA unix_socket;
GRANT ALL PRIVILEGES ON *.* TO '$admin'@'localhost' WITH GRANT OPTION;
$drops
ALTER USER 'root'@'localhost' IDENTIFIED VIA unix_socket;" || return 1
  rm -f "$dir/port" "$dir/mysqld.sock" "$dir/mysqld.pid"
  pennar_private_modes "$dir"
}

# The program's account, with the password of DIR's password file (made on
# first use); with PENNAR_DB_LISTEN also for the other workstations, else
# for this machine only. scripts/program-account, where the schema has it,
# gives the account its role; otherwise it gets the data of the database
# and no right to change its structure. Passwords stay out of the binary
# log, which would keep them in clear.
pennar_private_account() {
  local dir=$1 pwfile="$1/program-jelszo" pw="" admin; admin=$(id -un)
  [ -s "$pwfile" ] && pw=$(cat "$pwfile")
  if [ -z "$pw" ]; then
    pw=$(head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 32)
    [ ${#pw} -ge 24 ] || { echo "Nem sikerült jelszót készíteni." >&2; return 1; }
    printf '%s\n' "$pw" >"$pwfile.new"
    chmod 600 "$pwfile.new"
    mv -f "$pwfile.new" "$pwfile"
  fi
  if ! [[ $pw =~ ^[A-Za-z0-9]{24,}$ ]]; then
    echo "A program jelszava ($pwfile) nem a generált alakú; törölje, és új készül." >&2
    return 1
  fi
  local hosts=(localhost) host
  [ -n "${PENNAR_DB_LISTEN:-}" ] && hosts+=('%')
  local grant="SELECT, INSERT, UPDATE, DELETE, EXECUTE, CREATE TEMPORARY TABLES, SHOW VIEW"
  for host in "${hosts[@]}"; do
    if [ -x "$PENNAR_ROOT/scripts/program-account" ]; then
      PENNAR_PROGRAM_PASSWORD=$pw PENNAR_PROGRAM_HOST=$host PENNAR_DB_USER=$admin \
        PENNAR_DB_PASSWORD='' PENNAR_DB_SOCKET="$dir/run/mysqld.sock" \
        "$PENNAR_ROOT/scripts/program-account" "$PENNAR_PRIVATE_DB" "$PENNAR_PROGRAM_USER" ||
        return 1
    else
      pennar_private_admin "$dir" <<<"SET SESSION sql_log_bin = 0;
CREATE USER IF NOT EXISTS '$PENNAR_PROGRAM_USER'@'$host' IDENTIFIED BY '$pw';
ALTER USER '$PENNAR_PROGRAM_USER'@'$host' IDENTIFIED BY '$pw';
GRANT $grant ON \`$PENNAR_PRIVATE_DB\`.* TO '$PENNAR_PROGRAM_USER'@'$host';" || return 1
    fi
  done
  if [ -z "${PENNAR_DB_LISTEN:-}" ]; then
    pennar_private_admin "$dir" <<<"SET SESSION sql_log_bin = 0;
DROP USER IF EXISTS '$PENNAR_PROGRAM_USER'@'%';" || return 1
  fi
  PENNAR_DB_PASSWORD_FILE=$pwfile
  export PENNAR_DB_PASSWORD_FILE
}

# pennar_private_db_start DIR: starts DIR's server (making it on first use,
# taking over an older one). Sets PENNAR_DB_SOCKET. Leaves a running one as
# it is.
pennar_private_db_start() {
  local dir=$1 admin; admin=$(id -un)
  if ! [[ $admin =~ ^[A-Za-z0-9._-]+$ ]] || [ "$admin" = "$PENNAR_PROGRAM_USER" ]; then
    echo "A(z) \"$admin\" felhasználó nem lehet a privát adatbázis gazdája." >&2
    return 1
  fi
  umask 077
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  chmod 700 "$dir"
  mkdir -p "$dir/run" "$dir/tmp"
  chmod 700 "$dir/run" "$dir/tmp"
  local sock="$dir/run/mysqld.sock"
  if [ ${#sock} -gt 100 ]; then
    echo "Az adatbázis mappájának útvonala túl hosszú egy sockethez: $dir" >&2
    return 1
  fi
  # An older server of this folder (it ran with a TCP port) is stopped first.
  [ -f "$dir/port" ] && pennar_pidfile_stop "$dir/mysqld.pid"
  local net tls=()
  net=$(pennar_private_net_args) || return 1
  if [ -n "$net" ] && [ "$net" != "--skip-networking" ]; then
    # On the network only TLS connections are taken; the socket needs none.
    pennar_private_tls "$dir" || return 1
    tls=(--ssl-cert="$dir/tls/server-cert.pem" --ssl-key="$dir/tls/server-key.pem"
         --require-secure-transport=ON)
  fi
  if ! pennar_private_up "$dir"; then
    local mariadbd installdb
    mariadbd=$(pennar_server_tool mariadbd) || return 1
    installdb=$(pennar_server_tool mariadb-install-db) || return 1
    if [ ! -d "$dir/data/mysql" ]; then
      UMASK=0600 UMASK_DIR=0700 "$installdb" --no-defaults --datadir="$dir/data" \
        --user="$admin" --auth-root-authentication-method=socket \
        --auth-root-socket-user="$admin" --skip-test-db --tmpdir="$dir/tmp" \
        >"$dir/install.log" 2>&1 ||
        { cat "$dir/install.log" >&2; return 1; }
    fi
    rm -f "$sock"
    # shellcheck disable=SC2086  # net holds separate options
    UMASK=0600 UMASK_DIR=0700 "$mariadbd" --no-defaults --user="$admin" \
      --datadir="$dir/data" --socket="$sock" $net "${tls[@]}" \
      --pid-file="$dir/run/mysqld.pid" --log-error="$dir/mysqld.err" --tmpdir="$dir/tmp" \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_hungarian_ci \
      --sql-mode=STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION \
      --innodb-buffer-pool-size=512M --innodb-flush-log-at-trx-commit=1 \
      --innodb-doublewrite=1 --log-bin="$dir/data/binlog" --sync-binlog=1 \
      --binlog-expire-logs-seconds=2592000 --server-id=1 --max-connections=500 \
      --log-bin-trust-function-creators=1 >/dev/null 2>&1 7>&- 8>&- 9>&- &
    local server=$! i
    for i in $(seq 1 600); do
      kill -0 "$server" 2>/dev/null || break
      [ -S "$sock" ] && mariadb --no-defaults --socket="$sock" -u "$admin" -e 'SELECT 1' \
        >/dev/null 2>&1 && break
      # An older database answers its root without password until taken over.
      [ -f "$dir/port" ] && [ -S "$sock" ] &&
        mariadb --no-defaults --socket="$sock" -uroot -e 'SELECT 1' >/dev/null 2>&1 && break
      sleep 0.1
    done
    if ! [ -S "$sock" ]; then
      echo "A MariaDB szerver nem indult el:" >&2
      tail -20 "$dir/mysqld.err" >&2
      return 1
    fi
  fi
  if [ -f "$dir/port" ]; then
    echo "A korábbi adatbázis átállítása (csak socket, tartós írás, saját fiók)..."
    pennar_private_takeover "$dir" || return 1
  fi
  if ! pennar_private_up "$dir"; then
    echo "A MariaDB szerver nem fogadja a(z) $admin felhasználót:" >&2
    tail -20 "$dir/mysqld.err" >&2
    return 1
  fi
  PENNAR_DB_SOCKET=$sock
  export PENNAR_DB_SOCKET
}

# pennar_private_db_prepare DIR: starts DIR's server, brings its database
# to the current schema (installed with the demo data on first use, else
# upgraded) and sets up the program's account. Sets PENNAR_DB_SOCKET and
# PENNAR_DB_PASSWORD_FILE.
pennar_private_db_prepare() {
  local dir=$1
  pennar_private_db_start "$dir" || return 1
  dir=$(cd "$dir" && pwd)
  local admin; admin=$(id -un)
  # The mark stays while the first install runs: an install cut short
  # starts over at the next start.
  local mark="$dir/telepites-folyamatban" stamp="$dir/sema-pecset" sum=""
  # The new stamp's time is this check's: what changes meanwhile is applied
  # at the next start.
  : >"$stamp.new"
  if [ -f "$mark" ] ||
     ! pennar_private_admin "$dir" -e "USE \`$PENNAR_PRIVATE_DB\`" >/dev/null 2>&1; then
    echo "Az adatbázis első telepítése bemutató adatokkal..."
    : >"$mark"
    # Since it starts over, its thousands of statements need not wait for
    # the disk one by one.
    pennar_private_admin "$dir" -e 'SET GLOBAL innodb_flush_log_at_trx_commit = 2;
      SET GLOBAL sync_binlog = 0;' || return 1
    local rc=0
    PENNAR_DB_USER=$admin PENNAR_DB_PASSWORD='' \
      "$PENNAR_ROOT/scripts/install-schema" "$PENNAR_PRIVATE_DB" --demo || rc=$?
    pennar_private_admin "$dir" -e 'SET GLOBAL innodb_flush_log_at_trx_commit = 1;
      SET GLOBAL sync_binlog = 1; FLUSH ENGINE LOGS; FLUSH BINARY LOGS;' || return 1
    [ $rc -eq 0 ] || return $rc
    rm -f "$mark"
  elif [ -s "$dir/program-jelszo" ] && pennar_schema_unchanged "$stamp"; then
    # Nothing of the schema or the program's account changed since the
    # last start brought them up to date: the start goes straight on.
    rm -f "$stamp.new"
    PENNAR_DB_PASSWORD_FILE="$dir/program-jelszo"
    export PENNAR_DB_PASSWORD_FILE
    return 0
  else
    # Touched but the same (a branch switched there and back): only the
    # stamp's time is new.
    sum=$(pennar_schema_stamp)
    if [ -s "$dir/program-jelszo" ] && [ "$(sed -n 2p "$stamp" 2>/dev/null)" = "$sum" ]; then
      printf '%s\n%s\n' "${PENNAR_DB_LISTEN:-}" "$sum" >"$stamp.new"
      mv -f "$stamp.new" "$stamp"
      PENNAR_DB_PASSWORD_FILE="$dir/program-jelszo"
      export PENNAR_DB_PASSWORD_FILE
      return 0
    fi
    if [ -x "$PENNAR_ROOT/scripts/upgrade-schema" ]; then
      PENNAR_DB_USER=$admin PENNAR_DB_PASSWORD='' \
        "$PENNAR_ROOT/scripts/upgrade-schema" "$PENNAR_PRIVATE_DB" || return 1
    fi
  fi
  pennar_private_account "$dir" || return 1
  [ -n "$sum" ] || sum=$(pennar_schema_stamp)
  printf '%s\n%s\n' "${PENNAR_DB_LISTEN:-}" "$sum" >"$stamp.new"
  mv -f "$stamp.new" "$stamp"
}

# The files the private database's schema and the program's account are
# made from (relative to the tree).
PENNAR_SCHEMA_SOURCES=(schema scripts/upgrade-schema scripts/install-schema scripts/program-account
                       scripts/common.sh)

# pennar_schema_unchanged STAMP: true when STAMP was written for this
# network setting and nothing it was made from changed its status since it
# was written (an edit, a file added, removed or renamed). Stat checks
# only: no file is read.
pennar_schema_unchanged() {
  local stamp=$1 listen=""
  [ -f "$stamp" ] || return 1
  IFS= read -r listen <"$stamp" || return 1
  [ "$listen" = "${PENNAR_DB_LISTEN:-}" ] || return 1
  [ -z "$(cd "$PENNAR_ROOT" && find "${PENNAR_SCHEMA_SOURCES[@]}" -cnewer "$stamp" -print -quit 2>/dev/null)" ]
}

# What the private database's schema and the program's account are made
# from: the schema files, the scripts that apply them and make the account,
# and the server's network setting (which hosts the account is made for).
pennar_schema_stamp() {
  {
    echo "${PENNAR_DB_LISTEN:-}"
    (cd "$PENNAR_ROOT" && find "${PENNAR_SCHEMA_SOURCES[@]}" -type f -print0 2>/dev/null |
       LC_ALL=C sort -z | xargs -0 cksum)
  } | cksum
}

# pennar_private_db_stop DIR: stops DIR's server now, after a full backup.
pennar_private_db_stop() {
  if pennar_private_up "$1"; then
    pennar_private_backup "$1" || echo "A leállítás előtti mentés nem sikerült." >&2
  fi
  pennar_pidfile_stop "$1/run/mysqld.pid"
}

# ---- full backups of the private server ----
#
# DIR/mentes holds full backups of the database (every table, the users,
# the login log, the sessions and the secret columns included, with its
# views, routines, triggers and events), made by mariadb-dump as the owner
# through the socket in one consistent read: one a day while the server
# runs (the first start of a day starts it in the background) and one at
# every stop. The newest backup of each of the last PENNAR_BACKUPS_KEPT (7)
# days on which the server ran is kept, the others go. The folder and
# the files are readable by the owner only. A backup loads into any
# database (it names none) and pennar_private_restore brings one back.

PENNAR_BACKUPS_KEPT=7

# pennar_private_backup DIR: writes a full backup of DIR's database now
# (nothing when the database is not made yet) and drops the oldest ones.
pennar_private_backup() {
  local dir=$1
  pennar_private_admin "$dir" -e "USE \`$PENNAR_PRIVATE_DB\`" >/dev/null 2>&1 || return 0
  (
    umask 077
    mkdir -p "$dir/mentes"
    chmod 700 "$dir/mentes"
    # One backup at a time: a stop waits for the daily one.
    exec 5>>"$dir/mentes/.zar"
    flock -x 5
    local name
    name="$dir/mentes/pennar-$(date +%Y%m%d-%H%M%S).sql"
    # One pass in one consistent read, each table's rows streamed (quick)
    # as multi-row inserts: what the bare dump does.
    mariadb-dump --no-defaults --socket="$dir/run/mysqld.sock" -u "$(id -un)" \
      --single-transaction --quick --extended-insert --routines --triggers --events --hex-blob \
      --default-character-set=utf8mb4 --result-file="$name.new" "$PENNAR_PRIVATE_DB" ||
      { rm -f "$name.new"; exit 1; }
    # Its last line names the schema the database was last brought to (the
    # stamp of the start that did it): a restore under the same schema
    # files need not apply the routines again.
    local stamp=""
    [ -f "$dir/sema-pecset" ] && stamp=$(sed -n 2p "$dir/sema-pecset")
    if [[ $stamp =~ ^[0-9]+\ [0-9]+$ ]]; then
      printf -- '-- pennar-sema: %s\n' "$stamp" >>"$name.new" || { rm -f "$name.new"; exit 1; }
    fi
    mv -f "$name.new" "$name"
    local f day last="" days=0
    while IFS= read -r f; do
      day=$(basename "$f" | cut -c8-15)
      if [ "$day" != "$last" ] && [ $days -lt $PENNAR_BACKUPS_KEPT ]; then
        last=$day
        days=$((days + 1))
      else
        rm -f -- "$f"
      fi
    done < <(find "$dir/mentes" -maxdepth 1 -name 'pennar-[0-9]*-[0-9]*.sql' | LC_ALL=C sort -r)
  )
}

# pennar_private_backup_if_due DIR: starts a backup in the background when
# the newest one is older than a day; it delays no start. Every stop goes
# through pennar_private_db_stop, whose own backup waits for it.
pennar_private_backup_if_due() {
  local dir=$1 f day_ago
  # A backup's name holds the time it began (local time): one named after
  # this time yesterday is less than a day old. Names only, no process.
  printf -v day_ago 'pennar-%(%Y%m%d-%H%M%S)T.sql' $((EPOCHSECONDS - 86400))
  for f in "$dir"/mentes/pennar-[0-9]*-[0-9]*.sql; do
    [ -f "$f" ] && [[ ${f##*/} > $day_ago ]] && return 0
  done
  setsid -f bash -c 'source "$1"; pennar_private_backup "$2"' pennar-mentes "$PENNAR_ROOT/scripts/common.sh" "$dir" 8>&- 9>&- </dev/null >/dev/null \
    2>>"$dir/mentes.log"
}

# pennar_private_restore DIR FILE: brings the backup FILE back into DIR's
# database (a server not made yet is made first). Refused while programs
# use the server; meanwhile no program can start on it. The backup is
# loaded once, into a database of its own, so a broken file changes
# nothing; then its tables and the current ones change places (see
# pennar_private_restore_data), the current ones kept aside until the
# backup's are whole, and should that fail they go back. At the end the
# schema is brought up to date and the program's account set up again; the
# server then runs, as after "private-db start", until it is stopped.
pennar_private_restore() {
  local dir=$1 file=$2 admin; admin=$(id -un)
  if ! [ -f "$file" ] || ! [ -r "$file" ] || ! [ -s "$file" ]; then
    echo "A mentés nem olvasható vagy üres: $file" >&2
    return 1
  fi
  # A backup of this server names no database; a file that would reach
  # another one (or drop one) is not loaded.
  if LC_ALL=C grep -a -q -i -E '^[[:space:]]*(USE[[:space:]]|(CREATE|DROP)[[:space:]]+(DATABASE|SCHEMA)[[:space:]])' \
    "$file"; then
    echo "A fájl adatbázist választ, készít vagy töröl: nem a privát adatbázis mentése, nem töltöm vissza." >&2
    return 1
  fi
  file=$(cd "$(dirname "$file")" && pwd)/$(basename "$file")
  umask 077
  mkdir -p "$dir/run"
  dir=$(cd "$dir" && pwd)
  exec 7>>"$dir/run/hasznalat"
  if ! flock -n -x 7; then
    exec 7>&-
    echo "A privát adatbázist program használja: zárja be a programokat, majd próbálja újra." >&2
    return 1
  fi
  local rc=0
  pennar_private_restore_locked "$dir" "$file" "$admin" || rc=$?
  exec 7>&-
  # The server runs on, as after "private-db start", until it is stopped.
  if pennar_private_up "$dir"; then
    pennar_private_db_keep "$dir"
    pennar_private_watch "$dir"
  fi
  return $rc
}

# pennar_private_load DIR DATABASE FILE [OBJECTS]: loads a backup into
# DATABASE of DIR's server. Its routines, views and triggers belong to
# whoever restores them (the owner of another machine's server had another
# name); the rows are loaded as they stand, whatever text they hold. With
# OBJECTS the tables and their rows go into DATABASE, and the views,
# routines, triggers and events into the file OBJECTS instead (after the
# file's opening settings), in the order of the backup, to be made where
# the tables end up. The client runs in its sandbox: a backup is data and
# statements, never a command for the machine's shell or files.
pennar_private_load() {
  local objects=${4:-}
  LC_ALL=C awk -v objects="$objects" '
    BEGIN { part = (objects == "") ? "whole" : "opening" }
    # The rows of an INSERT, one a line, up to the one that ends it: data,
    # loaded as it stands.
    !rows && substr($0, 1, 12) == "INSERT INTO " { rows = 1 }
    !rows {
      # The sections mariadb-dump writes, each under a heading of its own;
      # a routine or trigger body (between DELIMITER lines) is never one.
      # Its opening lines are comments and settings, for both; a file that
      # opens otherwise is not cut: all of it goes to DATABASE.
      if (part == "opening" && !/^(--.*|\/\*M?![0-9]+.*SET .*|\/\*M!.*|[[:space:]]*)$/)
        part = "whole"
      if (!body && part != "whole" && /^-- (Table structure for table|Dumping data for table|Temporary table structure for view|Final view structure for view|Dumping events for database|Dumping routines for database) /)
        part = /^-- (Table structure|Dumping data)/ ? "table" : "object"
      if ($0 == "DELIMITER ;;") body = 1
      else if ($0 == "DELIMITER ;") body = 0
      gsub(/DEFINER=`[^`]*`@`[^`]*`/, "DEFINER=CURRENT_USER")
    }
    {
      if (part == "table" || part == "whole") print
      else if (part == "opening") { print; print > objects }
      else print > objects
      if (rows) { if (/;$/) rows = 0; next }
      # A table'"'"'s triggers follow its rows.
      if (!body && part == "table" && $0 == "UNLOCK TABLES;") part = "object"
    }' "$3" | pennar_private_admin "$1" --sandbox --default-character-set=utf8mb4 --database="$2"
}

# pennar_private_object_count DIR DATABASE: how many views, routines,
# triggers and events DATABASE holds.
pennar_private_object_count() {
  pennar_private_admin "$1" -N -e "SELECT
    (SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '$2')
    + (SELECT COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = '$2')
    + (SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = '$2')
    + (SELECT COUNT(*) FROM information_schema.EVENTS WHERE EVENT_SCHEMA = '$2')"
}

# The body of pennar_private_restore, with the server's use held.
pennar_private_restore_locked() {
  local dir=$1 file=$2 admin=$3
  pennar_private_db_start "$dir" || return 1
  # Workstations on the network hold no lock here: their connections are
  # counted instead.
  local others
  others=$(pennar_private_admin "$dir" -N -e "SELECT COUNT(*) FROM information_schema.PROCESSLIST
    WHERE ID <> CONNECTION_ID() AND USER NOT IN ('$admin', 'system user', 'event_scheduler')
      AND COMMAND <> 'Daemon'") || return 1
  if [ "$others" != 0 ]; then
    echo "A privát adatbázishoz $others kapcsolat csatlakozik (munkaállomások): zárják be a programot, majd próbálja újra." >&2
    return 1
  fi
  # No one else uses the server meanwhile, and a restore cut short is done
  # again: its statements need not wait for the disk one by one.
  pennar_private_admin "$dir" -e 'SET GLOBAL innodb_flush_log_at_trx_commit = 2;
    SET GLOBAL sync_binlog = 0;' || return 1
  local rc=0
  pennar_private_restore_data "$dir" "$file" || rc=$?
  if [ $rc -eq 0 ]; then
    rm -f "$dir/telepites-folyamatban"
    # A backup made under the schema files of this tree brought their
    # routines, views and triggers with it; any other is upgraded.
    if [ "$(tail -n 1 "$file")" != "-- pennar-sema: $(pennar_schema_stamp)" ]; then
      PENNAR_DB_USER=$admin PENNAR_DB_PASSWORD='' PENNAR_DB_SOCKET="$dir/run/mysqld.sock" \
        "$PENNAR_ROOT/scripts/upgrade-schema" "$PENNAR_PRIVATE_DB" || rc=1
    fi
    [ $rc -eq 0 ] && { pennar_private_account "$dir" || rc=1; }
  fi
  # Everything the restore wrote reaches the disk before it says it is done.
  pennar_private_admin "$dir" -e 'SET GLOBAL innodb_flush_log_at_trx_commit = 1;
    SET GLOBAL sync_binlog = 1; FLUSH ENGINE LOGS; FLUSH BINARY LOGS;' || return 1
  [ $rc -eq 0 ] || return $rc
  echo "A mentés visszatöltve: $file"
}

# pennar_private_objects DIR DATABASE: the views, routines, triggers and
# events of DATABASE on DIR's server as statements (no tables, no rows):
# they stay with their database when its tables move to another.
pennar_private_objects() {
  local dir=$1 db=$2 views
  local dump=(mariadb-dump --no-defaults --socket="$dir/run/mysqld.sock" -u "$(id -un)"
    --default-character-set=utf8mb4 --skip-comments --no-data)
  views=$(pennar_private_admin "$dir" -N -e "SELECT TABLE_NAME FROM information_schema.VIEWS
    WHERE TABLE_SCHEMA = '$db' ORDER BY TABLE_NAME") || return 1
  "${dump[@]}" --no-create-info --triggers --routines --events "$db" || return 1
  if [ -n "$views" ]; then
    # shellcheck disable=SC2086 # one name a line, names of the server's own
    "${dump[@]}" --skip-triggers "$db" $views || return 1
  fi
}

# pennar_private_drop_objects DIR DATABASE: drops DATABASE's views,
# routines, triggers and events (a table with triggers cannot move to
# another database).
pennar_private_drop_objects() {
  local dir=$1 db=$2
  pennar_private_admin "$dir" -N -e "
    SELECT CONCAT('DROP TRIGGER \`', TRIGGER_SCHEMA, '\`.\`', TRIGGER_NAME, '\`;')
    FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '$db'
    UNION ALL SELECT CONCAT('DROP VIEW \`', TABLE_SCHEMA, '\`.\`', TABLE_NAME, '\`;')
    FROM information_schema.VIEWS WHERE TABLE_SCHEMA = '$db'
    UNION ALL SELECT CONCAT('DROP ', ROUTINE_TYPE, ' \`', ROUTINE_SCHEMA, '\`.\`', ROUTINE_NAME,
                            '\`;')
    FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = '$db'
    UNION ALL SELECT CONCAT('DROP EVENT \`', EVENT_SCHEMA, '\`.\`', EVENT_NAME, '\`;')
    FROM information_schema.EVENTS WHERE EVENT_SCHEMA = '$db'" | pennar_private_admin "$dir"
}

# pennar_private_move_tables DIR FROM TO [FROM TO]: one RENAME TABLE moves
# every table of each FROM database into its TO database, all or nothing.
pennar_private_move_tables() {
  local dir=$1; shift
  local sql="" pairs=""
  while [ $# -ge 2 ]; do
    pairs+="${pairs:+ UNION ALL }SELECT TABLE_NAME, '$1' AS honnan, '$2' AS hova
      FROM information_schema.TABLES WHERE TABLE_SCHEMA = '$1' AND TABLE_TYPE = 'BASE TABLE'"
    shift 2
  done
  sql=$(pennar_private_admin "$dir" -N -e "SET SESSION group_concat_max_len = 16777216;
    SELECT CONCAT('RENAME TABLE ', GROUP_CONCAT(
      CONCAT('\`', honnan, '\`.\`', TABLE_NAME, '\` TO \`', hova, '\`.\`', TABLE_NAME, '\`')
      SEPARATOR ', '), ';') FROM ($pairs) t") || return 1
  [ "$sql" = NULL ] && return 0
  pennar_private_admin "$dir" -e "$sql"
}

# Loads FILE once, into a database of its own (a broken file changes
# nothing), then puts it in place of DIR's database: the current tables
# and the loaded ones change places in one RENAME TABLE, the current ones
# kept aside in a database of their own until the loaded data is whole
# with its views, routines, triggers and events; should that fail, the
# current tables and their objects go back.
pennar_private_restore_data() {
  local dir=$1 file=$2
  local db=$PENNAR_PRIVATE_DB stage="${PENNAR_PRIVATE_DB}_visszatoltes"
  local aside="${PENNAR_PRIVATE_DB}_elotte"
  local create="CHARACTER SET utf8mb4 COLLATE utf8mb4_hungarian_ci"
  # A server without the database (a new one) has nothing to keep: the
  # backup goes straight in, and a failed load leaves no database.
  if ! pennar_private_admin "$dir" -e "USE \`$db\`" >/dev/null 2>&1; then
    echo "Visszatöltés..."
    pennar_private_admin "$dir" -e "CREATE DATABASE \`$db\` $create;" || return 1
    if ! pennar_private_load "$dir" "$db" "$file"; then
      pennar_private_admin "$dir" -e "DROP DATABASE IF EXISTS \`$db\`"
      echo "A mentés nem tölthető be; az adatbázis változatlan maradt (nem volt még)." >&2
      return 1
    fi
    return 0
  fi
  # Tables kept aside by a restore that was cut off (the machine stopped
  # while the tables changed places) are the only copy of that data; an
  # aside database without tables was cut off before they moved (the
  # current tables are in place; the schema upgrade at the end makes their
  # routines again).
  local kept
  kept=$(pennar_private_admin "$dir" -N -e "SELECT COUNT(*) FROM information_schema.TABLES
    WHERE TABLE_SCHEMA = '$aside'") || return 1
  if [ "$kept" != 0 ]; then
    echo "Egy félbeszakadt visszatöltés korábbi adatai a(z) $aside adatbázisban vannak; nézze át őket, mielőtt újra visszatölt." >&2
    return 1
  fi
  pennar_private_admin "$dir" -e "DROP DATABASE IF EXISTS \`$aside\`" || return 1
  echo "Visszatöltés..."
  pennar_private_admin "$dir" -e "DROP DATABASE IF EXISTS \`$stage\`; CREATE DATABASE \`$stage\` $create;" ||
    return 1
  local work rc=0 current
  work=$(mktemp -d "$dir/tmp/visszatoltes.XXXXXX") || return 1
  # The current database's views, routines, triggers and events are written
  # down while the backup loads (nothing changes them meanwhile): should the
  # swap fail, they are made again from this file.
  pennar_private_objects "$dir" "$db" >"$work/regi.sql" &
  current=$!
  # The backup's tables go into the side database, its views, routines,
  # triggers and events into a file, to be made once, where its tables end
  # up.
  : >"$work/uj.sql"
  if ! pennar_private_load "$dir" "$stage" "$file" "$work/uj.sql"; then
    wait "$current" || true
    rm -rf "$work"
    pennar_private_admin "$dir" -e "DROP DATABASE IF EXISTS \`$stage\`"
    echo "A mentés nem tölthető be; az adatbázis változatlan maradt." >&2
    return 1
  fi
  wait "$current" || : >"$work/regi.sql.hiba"
  pennar_private_restore_swap "$dir" "$work" || rc=$?
  rm -rf "$work"
  pennar_private_admin "$dir" -e "DROP DATABASE IF EXISTS \`$stage\`"
  return $rc
}

# The swap of pennar_private_restore_data, its statements kept in WORK.
pennar_private_restore_swap() {
  local dir=$1 work=$2
  local db=$PENNAR_PRIVATE_DB stage="${PENNAR_PRIVATE_DB}_visszatoltes"
  local aside="${PENNAR_PRIVATE_DB}_elotte"
  local create="CHARACTER SET utf8mb4 COLLATE utf8mb4_hungarian_ci"
  # A file whose objects did not come in the sections of a full backup made
  # some of them in the side database: those made there are completed from
  # the file, then written down from there and set aside, as the tables
  # cannot move with their triggers.
  local made
  made=$(pennar_private_object_count "$dir" "$stage") || made=x
  if [ "$made" != 0 ]; then
    if [ "$made" = x ] ||
       ! pennar_private_admin "$dir" --sandbox --database="$stage" <"$work/uj.sql" ||
       ! pennar_private_objects "$dir" "$stage" >"$work/uj.sql"; then
      made=x
    fi
  fi
  if [ "$made" = x ] || [ -e "$work/regi.sql.hiba" ] ||
     { [ "$made" != 0 ] && ! pennar_private_drop_objects "$dir" "$stage"; } ||
     ! pennar_private_admin "$dir" -e "CREATE DATABASE \`$aside\` $create;"; then
    pennar_private_admin "$dir" -e "DROP DATABASE IF EXISTS \`$aside\`"
    echo "A mentés nem tölthető be; az adatbázis változatlan maradt." >&2
    return 1
  fi
  # From here on the current database loses its objects: any failure puts
  # them back, and its tables if they had moved.
  local moved=0
  if pennar_private_drop_objects "$dir" "$db" &&
     pennar_private_move_tables "$dir" "$db" "$aside" "$stage" "$db" && moved=1 &&
     pennar_private_admin "$dir" --sandbox --database="$db" <"$work/uj.sql"; then
    pennar_private_admin "$dir" -e "DROP DATABASE \`$aside\`"
    return 0
  fi
  echo "A visszatöltés nem sikerült; a korábbi adatok visszakerülnek." >&2
  if pennar_private_drop_objects "$dir" "$db" &&
     { [ $moved = 0 ] || pennar_private_move_tables "$dir" "$db" "$stage" "$aside" "$db"; } &&
     pennar_private_admin "$dir" --sandbox --database="$db" <"$work/regi.sql"; then
    pennar_private_admin "$dir" -e "DROP DATABASE IF EXISTS \`$aside\`"
  else
    echo "A korábbi adatok nem kerültek vissza teljesen; a táblái itt lehetnek: $aside" >&2
  fi
  return 1
}

# ---- who uses the private server ----
#
# Every program started by the run command holds a shared lock on
# run/hasznalat for as long as it runs: the script holds one, and flock(1)
# holds another for the program it runs (but keeps it from the program, so
# nothing the program starts holds it). A lock goes with the process that
# holds it, so the use ends when the last of them ends, however it ends
# (closed, killed, crashed). A watcher
# started with the first user waits for the lock alone; it gets it once the
# last user is gone and stops the server, unless "private-db start" asked to
# keep it running (the mark run/marad). Starts take run/indul one at a time,
# so only the first one starts the server and prepares its database; the
# others join the running server as it is. One watcher lives at a time (it
# holds run/figyelo). File descriptors 8 (the use) and 9 (the start), and 7
# (a restore's sole use), are kept from every other process, the server
# first.

# pennar_private_db_use DIR: starts DIR's server when no one runs it and
# holds a share of it until this shell and its children end. Sets
# PENNAR_DB_SOCKET and PENNAR_DB_PASSWORD_FILE.
pennar_private_db_use() {
  local dir
  pennar_abs_dir dir "$1"
  umask 077
  [ -d "$dir/run" ] || mkdir -p "$dir/run"
  chmod 700 "$dir" "$dir/run"
  exec 8>>"$dir/run/hasznalat"
  # Waits while a watcher stops the server the last user left.
  flock -s 8
  exec 9>>"$dir/run/indul"
  flock -x 9
  pennar_private_watch "$dir"
  local rc=0
  if pennar_private_running "$dir"; then
    # Someone else started and prepared it: the schema and the program's
    # account are not touched under the programs using it.
    PENNAR_DB_SOCKET="$dir/run/mysqld.sock"
    PENNAR_DB_PASSWORD_FILE="$dir/program-jelszo"
    export PENNAR_DB_SOCKET PENNAR_DB_PASSWORD_FILE
    [ -s "$PENNAR_DB_PASSWORD_FILE" ] ||
      { echo "A program jelszava hiányzik: $PENNAR_DB_PASSWORD_FILE" >&2; rc=1; }
  else
    pennar_private_db_prepare "$dir" || rc=$?
  fi
  exec 9>&-
  [ $rc -ne 0 ] || pennar_private_backup_if_due "$dir"
  return $rc
}

# pennar_private_db_keep DIR: DIR's server stays up when its last program
# closes, until pennar_private_db_release.
pennar_private_db_keep() {
  : >"$1/run/marad"
}

# pennar_private_db_release DIR: lets DIR's server stop: now when no program
# uses it (true), else when the last one closes (false, the watcher does it).
pennar_private_db_release() {
  local dir=$1
  rm -f "$dir/run/marad"
  [ -d "$dir/run" ] || return 0
  # A watcher busy for a moment holds the lock too: it is waited for briefly.
  if (umask 077; exec 8>&- 9>&-; exec 7>>"$dir/run/hasznalat"; flock -w 2 -x 7 &&
      pennar_private_db_stop "$dir"); then
    return 0
  fi
  pennar_private_watch "$dir"
  return 1
}

# Starts DIR's watcher when none runs: in a session of its own, so a closed
# terminal or Ctrl+C ends the programs but not the watcher.
pennar_private_watch() {
  local dir=$1 pid="" args=()
  # One that waits already is left to it: the live watcher of this folder
  # that its pid file names (read from files, no process started). Asked
  # while holding a share of the server, so that watcher has not begun to
  # stop it: it removes its pid file before it lets go of the share.
  if { read -r pid <"$dir/run/figyelo.pid"; } 2>/dev/null && [[ $pid =~ ^[0-9]+$ ]] &&
     { mapfile -t -d '' args <"/proc/$pid/cmdline"; } 2>/dev/null &&
     [ "${args[3]:-}" = pennar-figyelo ] && [ "${args[5]:-}" = "$dir" ]; then
    return 0
  fi
  setsid -f bash -c 'source "$1"; pennar_private_watcher "$2"' pennar-figyelo \
    "$PENNAR_ROOT/scripts/common.sh" "$dir" 8>&- 9>&- </dev/null >/dev/null 2>&1
}

# The watcher's body (see above).
pennar_private_watcher() {
  local dir=$1
  exec 7>>"$dir/run/figyelo"
  flock -n -x 7 || return 0
  echo $$ >"$dir/run/figyelo.pid"
  exec 6>>"$dir/run/hasznalat"
  flock -x 6
  [ -f "$dir/run/marad" ] || pennar_private_db_stop "$dir"
  # The watcher's own lock goes first: a program that starts the server
  # again as soon as the use is free must be able to start its watcher
  # (and must not take this one, which ends, for one that waits).
  rm -f "$dir/run/figyelo.pid"
  exec 7>&-
  exec 6>&-
}
