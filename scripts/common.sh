# Shared by the run and test commands: packages, build, private MariaDB.
# shellcheck shell=bash

PENNAR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Several checkouts of the tree share one compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PENNAR_ROOT}" CCACHE_NOHASHDIR=1

PENNAR_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-charts-dev libqt6sql6-mysql libgl-dev
  libmariadb-dev mariadb-server mariadb-client
  libcurl4-openssl-dev libssl-dev libzip-dev libsecret-1-dev libshp-dev libxlsxwriter-dev
  xdg-utils fonts-liberation2 fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev poppler-utils libxml2-utils zip unzip
  galera-4 rsync
)

# Installs the Debian packages that are missing; as a normal user prints the
# apt-get line and stops.
pennar_install_packages() {
  local missing=() p
  for p in "${PENNAR_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Hiányzó csomagok. Telepítse rendszergazdaként:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

# pennar_build BUILD_DIR TARGET [cmake args...]  (TARGET "all" builds everything)
pennar_build() {
  local dir=$1 target=$2; shift 2
  # AUTOMOC keeps a stale list of headers when files come and go between
  # builds (branch switches, merges); a fresh scan costs a few seconds.
  rm -rf "$dir"/*_autogen
  cmake -S "$PENNAR_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)" --target "$target"
}

# pennar_db_start DIR: starts a private MariaDB whose files live in DIR
# (data, socket, log), on a Unix socket and a free loopback port. Sets
# PENNAR_DB_SOCKET and PENNAR_DB_PORT. Does nothing when it already runs.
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
  if [ ! -d "$dir/data/mysql" ]; then
    mariadb-install-db --no-defaults --auth-root-authentication-method=normal \
      --datadir="$dir/data" --user="$user" --skip-test-db >"$dir/install.log" 2>&1 ||
      { cat "$dir/install.log" >&2; return 1; }
  fi
  local port=$(( 20000 + (RANDOM % 20000) ))
  while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
  echo "$port" >"$dir/port"
  rm -f "$PENNAR_DB_SOCKET"
  mariadbd --no-defaults --user="$user" --datadir="$dir/data" \
    --socket="$PENNAR_DB_SOCKET" --port="$port" --bind-address=127.0.0.1 \
    --pid-file="$dir/mysqld.pid" --log-error="$dir/mysqld.err" --tmpdir="$dir/tmp" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_hungarian_ci \
    --sql-mode=STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION \
    --innodb-buffer-pool-size=512M --innodb-flush-log-at-trx-commit=2 \
    --innodb-doublewrite=0 --skip-log-bin --max-connections=500 \
    --log-bin-trust-function-creators=1 >/dev/null 2>&1 &
  local i
  for i in $(seq 1 300); do
    mariadb --no-defaults --socket="$PENNAR_DB_SOCKET" -uroot -e 'SELECT 1' >/dev/null 2>&1 && break
    sleep 0.1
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
