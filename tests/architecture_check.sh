#!/usr/bin/env bash
# Scripts and content include only the host's public headers and each other: never a backend
# and never a third-party library.
set -u
root="$1"
status=0
for folder in progress missions world vehicle dragrace frontend traffic screenshots content; do
  [ -d "$root/$folder" ] || continue
  hits=$(grep -rnE '#include [<"](host_[a-z]+/|host/backends|bullet|btBullet|SDL|sqlite3|libdeflate|spng|png\.h|AL/|EGL|GLES|glm/)' \
    "$root/$folder" --include='*.h' --include='*.cpp' || true)
  if [ -n "$hits" ]; then
    echo "$folder reaches past the host's public headers:"
    echo "$hits"
    status=1
  fi
done
exit $status
