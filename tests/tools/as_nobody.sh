# shellcheck shell=bash
# shellcheck disable=SC2034  # (as and nobody_vtdb are the caller's)
# Sourced by the scripts that try, as root, what a user without the rights meets (root passes
# every right): they run vtdb as the user nobody.
#   as_nobody VTDB DIR
# The build may stand where nobody cannot enter (root's home, a folder of mktemp -d), so vtdb and
# its results helper are copied, in their layout, to DIR/nobody, and DIR is opened to all. Where
# nobody starts that copy as the tries will (the same command, the same HOME), `as` is set to the
# command's start and `nobody_vtdb` to the copy; else it says why the tries are skipped.
as_nobody() {
  as=()
  nobody_vtdb=
  local start=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/nonexistent)
  local copy=$2/nobody why out helper
  if ! command -v setpriv >/dev/null; then
    why="setpriv is not installed"
  else
    helper=$(dirname "$1")/../libexec/veltrane/vtdb-results
    mkdir -p "$copy/tools" "$copy/libexec/veltrane" && cp "$1" "$copy/tools/vtdb" &&
      { [ ! -e "$helper" ] || cp "$helper" "$copy/libexec/veltrane/"; } &&
      chmod -R a+rX "$copy" && chmod 755 "$2"
    if out=$("${start[@]}" "$copy/tools/vtdb" --version 2>&1); then
      as=("${start[@]}")
      nobody_vtdb=$copy/tools/vtdb
      return 0
    fi
    why="the user nobody cannot start $copy/tools/vtdb (${out:0:200}): a folder above it is closed to others"
  fi
  echo "SKIPPED, the tries as the user nobody: $why"
  return 1
}
