# Shell helpers shared by the scripts that run the window against the local stand-in of the
# web site (tests/online/pane_site.py on 127.0.0.1). Sourced, not run.

# Starts the stand-in in the background, logging requests to <work>/requests.log, and waits
# until it listens. Sets server_pid (the caller's cleanup kills it). Extra arguments go to
# the stand-in (e.g. --silent).
start_site_standin() {
  local work=$1 port=$2
  shift 2
  python3 "$source_dir/tests/online/pane_site.py" "$work/requests.log" --port "$port" "$@" > "$work/port" &
  server_pid=$!
  until grep -q PORT "$work/port" 2>/dev/null; do
    kill -0 "$server_pid" 2>/dev/null || {
      echo "$(basename "$0"): the site stand-in did not start (port $port taken?)" >&2
      exit 1
    }
    sleep 0.05
  done
}

# Writes <config folder>/Fendrel/settings.reg with the consent answer and any further value
# lines given (each a complete registry-file line).
write_consent_settings() {
  local config=$1 consent=$2
  shift 2
  mkdir -p "$config/Fendrel"
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Fendrel]\r\n'
    printf '"AllowContent"=dword:0000000%s\r\n' "$consent"
    local line
    for line in "$@"; do printf '%s\r\n' "$line"; done
  } > "$config/Fendrel/settings.reg"
}

# Configures <build> with the stand-in's address on <port> and builds the online start-up
# probe there (the site address is fixed at build time, so never in the main build).
build_online_probe() {
  local build=$1 port=$2
  command -v xvfb-run >/dev/null || { echo "$(basename "$0"): xvfb-run missing" >&2; exit 1; }
  cmake -S "$source_dir" -B "$build" -DFENDREL_BUILD_BENCH=ON \
    -DFENDREL_SITE_BASE_ADDRESS="http://127.0.0.1:$port" >/dev/null
  cmake --build "$build" -j2 --target online_startup_probe >/dev/null
}

# A scratch folder in $work, removed with the stand-in when the script ends.
make_scratch_folder() {
  work=$(mktemp -d)
  server_pid=
  trap '[[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
}
