#!/usr/bin/env bash
# Fails when a lower layer includes a higher one, naming the file and the line.
# Order, lowest first: core (pure), core/ui, components, calculator, application.
# The platform layers stand beside and include none of them.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
status=0
# check FOLDER FORBIDDEN-REGEX WHAT [EXCLUDED-SUBFOLDER]
check() {
    local folder=$1 forbidden=$2 what=$3 skip=${4:-}
    [ -d "$folder" ] || return 0
    local hits
    hits=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($forbidden)/" "$folder" \
        | { if [ -n "$skip" ]; then grep -v "^$skip/" || true; else cat; fi; } || true)
    if [ -n "$hits" ]; then
        while IFS= read -r hit; do
            echo "layer check: ${hit%%:#*}: ${hit#*:*:} -- $what" >&2
        done <<<"$hits"
        status=1
    fi
}
check core 'components|calculator|application' "core may not include components/, calculator/ or application/"
check core 'core/ui' "the pure core may not include core/ui/ (it links QtCore only)" core/ui
check components 'calculator|application' "components may not include calculator/ or application/"
check calculator 'application' "calculator may not include application/"
check platform 'core|components|calculator|application' "the platform layers may not include the application's layers"
exit $status
