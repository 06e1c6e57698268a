# shellcheck shell=bash
# Sourced by the scripts that load the fault shim under a command (LD_PRELOAD).
# The loader splits LD_PRELOAD at spaces and colons, so a shim in a build whose path holds one
# would silently not be loaded: it is reached through a link in the script's own temporary
# folder instead.   shim=$(loadable SHIM WORKDIR) || exit 1
loadable() {
  local lib
  lib=$(realpath -e "$1") || { echo "FAIL: no shim at $1" >&2; return 1; }
  case $lib in *[[:space:]:]*) ;; *) echo "$lib"; return 0 ;; esac
  case $2 in
  *[[:space:]:]*)
    echo "FAIL: the shim cannot be preloaded from $2 either (the loader splits LD_PRELOAD at spaces and colons): set TMPDIR to a folder whose path holds neither" >&2
    return 1
    ;;
  esac
  ln -sf "$lib" "$2/shim.so" && echo "$2/shim.so"
}
