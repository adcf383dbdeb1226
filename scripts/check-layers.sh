#!/usr/bin/env bash
# Fails when a lower layer includes a higher one, naming the file and the line.
# Order, lowest first: core (pure), core/ui, components, calculator, application; the
# phone pages (application/phone), and the files both layouts share, include none of the
# desktop pages' files.
# The platform layers and the host stand beside and include none of them.
# An include is judged by the file it names: a relative one ("../components/x.h", or a
# name beside the including file) is resolved from the including file's folder first.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
status=0

# The files of application/ that only the desktop layout uses.
desktop_only='application/(mainwindows|itemeditwidget|itemlistwidget|itemlistview|itemlist|notchedbar|showitemedit|appmenubar)\.(h|cpp)'

# Every include below FOLDER as "file:line:path", the path resolved as described above.
includes() {
    local folder=$1 file line text path dir
    local pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^">]+)[">]'
    grep -rnE --include='*.h' --include='*.cpp' "$pattern" "$folder" | while IFS=: read -r file line text; do
        [[ $text =~ $pattern ]] || continue
        path=${BASH_REMATCH[2]}
        if [ "${BASH_REMATCH[1]}" = '"' ]; then
            dir=$(dirname "$file")
            if [[ $path == ./* || $path == ../* ]] || [ -e "$dir/$path" ]; then
                path=$(realpath -m --relative-to="$root" "$dir/$path")
            fi
        fi
        echo "$file:$line:$path"
    done
}

# check FOLDER FORBIDDEN-REGEX WHAT [EXCLUDED-REGEX]: FORBIDDEN is matched against the
# whole resolved path, EXCLUDED against the including file's path from its start.
check() {
    local folder=$1 forbidden=$2 what=$3 skip=${4:-}
    [ -d "$folder" ] || return 0
    local hits
    hits=$(includes "$folder" | grep -E "^[^:]+:[0-9]+:($forbidden)" \
        | { if [ -n "$skip" ]; then grep -vE "^($skip)" || true; else cat; fi; } || true)
    if [ -n "$hits" ]; then
        while IFS=: read -r file line path; do
            echo "layer check: $file:$line: includes $path -- $what" >&2
        done <<<"$hits"
        status=1
    fi
}
check core '(components|calculator|application)/' "core may not include components/, calculator/ or application/"
check core 'core/ui/' "the pure core may not include core/ui/ (it links QtCore only)" core/ui/
check components '(calculator|application)/' "components may not include calculator/ or application/"
check calculator 'application/' "calculator may not include application/"
check application/phone "$desktop_only" "the phone pages may not include the desktop pages' files"
# The root builds either layout; the desktop's own files and the phone's folder have rules above.
check application "$desktop_only" "a file both layouts share may not include the desktop pages' files" \
    "$desktop_only:|application/phone/|application/root\.(h|cpp):"
check platform '(core|components|calculator|application)/' "the platform layers may not include the application's layers"
check host '(core|components|calculator|application)/|platform/win32/' \
    "the host may not include the application's layers nor the project's Windows layer"
exit $status
