# Sourced by the scripts that need system packages: `need_packages NAME...` installs the ones
# missing (as root, or through sudo), and `need_source_entries` lets apt-get fetch Debian's source
# packages from the same archives and suites as the binary ones.

need_packages() {
  local missing=() p
  if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "This is not a Debian-like system. Install these packages (or their equivalents): $*" >&2
    return 0
  fi
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  echo "Installing system packages: ${missing[*]}"
  as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; return; fi
  if command -v sudo >/dev/null 2>&1; then sudo env DEBIAN_FRONTEND=noninteractive "$@"; return; fi
  echo "Please run as root: $*" >&2
  return 1
}

# Adds source entries for the archives and suites that apt already reads binary packages from
# (same addresses, suites, components and keys), in files of its own: nothing the administrator
# wrote is changed. Does nothing when apt already has source entries.
need_source_entries() {
  if apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources; then return 0; fi
  local dir=/etc/apt/sources.list.d added=0 f text
  for f in "$dir"/*.sources; do
    [ -f "$f" ] || continue
    case "$f" in */four-treasures-src*) continue ;; esac
    # deb822 stanzas: keep the enabled ones that name "deb", as "deb-src".
    text="$(awk 'BEGIN { RS = ""; ORS = "\n\n" }
                 /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ && !/(^|\n)Enabled: *no/ {
                   gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f")"
    [ -n "$text" ] || continue
    printf '# Added by the game'"'"'s build scripts (from %s): the browser build compiles these sources.\n%s\n' \
      "$f" "$text" | as_root tee "$dir/four-treasures-src-$(basename "$f")" >/dev/null
    added=1
  done
  for f in /etc/apt/sources.list "$dir"/*.list; do
    [ -f "$f" ] || continue
    case "$f" in */four-treasures-src*) continue ;; esac
    text="$(sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f")"
    [ -n "$text" ] || continue
    printf '# Added by the game'"'"'s build scripts (from %s): the browser build compiles these sources.\n%s\n' \
      "$f" "$text" | as_root tee "$dir/four-treasures-src-$(basename "$f")" >/dev/null
    added=1
  done
  if [ "$added" = 0 ]; then
    echo "apt reads no binary archive to take the source entries from" >&2
    return 1
  fi
  echo "Added source entries for apt-get source in $dir/four-treasures-src-*"
  as_root apt-get update -qq
}
