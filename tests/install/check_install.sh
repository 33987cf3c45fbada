#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix and checks it as a desktop and a packager would:
# the desktop entry and the metainfo validate, the manual pages mention every option of each
# program's --help and render without groff warnings, the completions complete, and the file
# managers' actions start the window with the chosen files. Exits 77 (skipped) when a tool
# that a check needs is missing.
#
# check_install.sh CMAKE BUILD_DIR APP_ID MAN_PAGES(ON|OFF)
set -uo pipefail
cmake=$1 build=$2 app_id=$3 man_pages=$4

skip() {
    echo "SKIPPED: $*" >&2
    exit 77
}
command -v desktop-file-validate >/dev/null ||
    skip "desktop-file-validate is missing (Debian package desktop-file-utils)"
command -v appstreamcli >/dev/null || skip "appstreamcli is missing (Debian package appstream)"
[ "$man_pages" = ON ] ||
    skip "no manual pages were made: help2man was missing when the build was configured (Debian package help2man)"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || {
    echo "FAIL: cmake --install into $prefix" >&2
    exit 1
}
share=$prefix/share
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# The options a program's --help names, one per line (-f, --name-mask, ...), asked as a user
# without a display would ask.
help_options() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$1" --help |
        grep -oE -- '(^|[[:space:],])--?[[:alnum:]][[:alnum:]-]*' | sed 's/^[[:space:],]*//' |
        sort -u
}
# Whether `text` holds `option` as a whole word (-f is not found in --find).
mentions() {
    grep -qE -- "(^|[^[:alnum:]-])$2([^[:alnum:]-]|$)" <<<"$1"
}
version=$("$prefix/bin/veskrename-cli" --version | sed 's/^veskrename-cli //')

# The desktop entry: valid, and the default program for no type of file.
desktop=$share/applications/$app_id.desktop
output=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$output" ] ||
    fail "desktop-file-validate $desktop: $output"
grep -q '^MimeType' "$desktop" && fail "$desktop claims MIME types"
grep -qx 'Exec=veskrename -f %F' "$desktop" || fail "$desktop does not start veskrename -f"

# The metainfo: valid without errors or warnings, with the programs' version and the desktop id.
metainfo=$share/metainfo/$app_id.metainfo.xml
output=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $output"
grep -E '^[EW]:' <<<"$output" && fail "appstreamcli validate $metainfo has errors or warnings"
grep -q "<release version=\"$version\"" "$metainfo" || fail "$metainfo has no release $version"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "$metainfo does not launch $app_id.desktop"

# The process in which both programs read the dates inside photos and videos, where they look.
[ -x "$prefix/libexec/veskrename/veskrename-readdates" ] ||
    fail "veskrename-readdates is not installed in $prefix/libexec/veskrename"

# The manual pages: every option of --help, the version, and no groff warnings.
for program in veskrename veskrename-cli; do
    page=$share/man/man1/$program.1.gz
    if [ ! -f "$page" ]; then
        fail "$page is missing"
        continue
    fi
    text=$(gzip -dc "$page" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g')
    options=$(help_options "$program")
    [ -n "$options" ] || fail "$program --help names no options"
    for option in $options; do
        mentions "$text" "$option" || fail "$page does not mention $option"
    done
    grep -q "$program $version" <<<"$text" || fail "$page is not of version $version"
    if command -v man >/dev/null; then
        warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$page: groff says: $warnings"
    fi
done

# The completions: where each shell looks, with every long option of --help.
bash_completion=$share/bash-completion/completions/veskrename-cli
fish_completion=$share/fish/vendor_completions.d/veskrename-cli.fish
zsh_completion=$share/zsh/site-functions/_veskrename-cli
for file in "$bash_completion" "$fish_completion" "$zsh_completion"; do
    if [ ! -f "$file" ]; then
        fail "$file is missing"
        continue
    fi
    completion=$(<"$file")
    for option in $(help_options veskrename-cli | grep -- '^--'); do
        mentions "$completion" "(--)?${option#--}" || fail "$file does not complete $option"
    done
done
# What bash offers after a word, as if Tab were pressed there.
bash_completes() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
        _veskrename_cli; printf "%s\n" "${COMPREPLY[@]}"' _ "$bash_completion" veskrename-cli "$@" |
        sort | tr '\n' ' '
}
[ "$(bash_completes --case '')" = "ext-lower ext-upper first lower unchanged upper words " ] ||
    fail "bash does not complete the --case modes: $(bash_completes --case '')"
[ "$(bash_completes --sort = '')" = "date ext folder name size " ] ||
    fail "bash does not complete --sort=: $(bash_completes --sort = '')"
[ "$(bash_completes --form)" = "--format " ] || fail "bash does not complete --form"
if command -v fish >/dev/null; then
    offered=$(fish -c "source $fish_completion; complete -C 'veskrename-cli --format '" | cut -f1 | sort | tr '\n' ' ')
    [ "$offered" = "json text tsv " ] || fail "fish does not complete the --format values: $offered"
fi
if command -v zsh >/dev/null; then
    zsh -n "$zsh_completion" || fail "$zsh_completion is not valid zsh"
fi

# The file managers' actions: the window with the selected files.
for action in "$share/kio/servicemenus/veskrename.desktop" "$share/nemo/actions/veskrename.nemo_action"; do
    if [ ! -f "$action" ]; then
        fail "$action is missing"
        continue
    fi
    grep -qx 'Name=用批量重命名软件重命名' "$action" || fail "$action is not named 用批量重命名软件重命名"
    grep -qx 'Exec=veskrename -f %F' "$action" || fail "$action does not start veskrename -f"
done

[ -f "$share/icons/hicolor/scalable/apps/veskrename.svg" ] || fail "the icon is missing"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "installed files checked in $prefix"
