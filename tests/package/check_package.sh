#!/usr/bin/env bash
# The Debian package as a shop gets it. Builds it with CPack from a finished build folder, checks its
# control data and file list (dpkg-deb -I/-c), unpacks it into a temporary root (dpkg -x), validates
# the desktop entry, then starts the installed program without a user (ximo --self-check) on a
# temporary HOME, twice: the first start lays out the data folder in that HOME and creates the
# account set (which the installed ximo-report then reads by its name), the second finds it there.
# As root it also starts it as the unprivileged user nobody, as a new user of the shop would. The
# installed folder must not change.
#
#   tests/package/check_package.sh <build folder>
set -euo pipefail

build="$(cd "${1:?usage: check_package.sh <build folder>}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"  # the unprivileged run reads the unpacked root

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# ---- the package ----
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/ximo_*_amd64.deb)
echo "package: $(basename "$deb"), $(du -h "$deb" | cut -f1)"

# ---- control data: every library an executable links comes from a package it depends on ----
dpkg-deb -I "$deb" >"$work/info"
depends=$(sed -n 's/^ Depends: //p' "$work/info")
[ -n "$depends" ] || fail "no Depends field"
depends_on() { tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -x "$1" >/dev/null; }
for need in firebird3.0-server-core fonts-noto-cjk; do
    depends_on "$need" || fail "Depends lacks $need: $depends"
done

# ---- file list ----
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' >"$work/files"
expect=(
    /opt/ximo/ximo /opt/ximo/ximo-companion /opt/ximo/installed
    /opt/ximo/data/xmSale.FDB /opt/ximo/data/MUTILDB.FDB
    /usr/bin/ximo /usr/share/applications/ximo.desktop /usr/share/icons/hicolor/scalable/apps/ximo.svg
    /usr/share/icons/hicolor/16x16/apps/ximo.png /usr/share/icons/hicolor/48x48/apps/ximo.png
    /usr/share/icons/hicolor/256x256/apps/ximo.png
    /lib/systemd/system/ximo-companion.service /etc/ximo/ximo-companion.ini
)
# What the build folder has besides the program goes into the package too.
[ -x "$build/bin/ximo-report" ] && expect+=(/opt/ximo/ximo-report /usr/bin/ximo-report)
for template in "$build"/bin/Excel/商品资料模板.xls "$build"/bin/Excel/往来单位模板.xls "$build"/bin/Excel/职员模版.xls; do
    [ -f "$template" ] && expect+=("/opt/ximo/Excel/$(basename "$template")")
done
for f in "${expect[@]}"; do
    grep -qx -- "$f" "$work/files" || fail "the package lacks $f"
done
# Account sets made while trying the build stay out of it.
extra=$(grep '^/opt/ximo/data/.' "$work/files" | grep -vx -e /opt/ximo/data/xmSale.FDB -e /opt/ximo/data/MUTILDB.FDB || true)
[ -z "$extra" ] || fail "the package carries more than the templates in data/: $extra"
awk '{print $NF}' "$work/info" | grep -x conffiles >/dev/null || fail "no conffiles"

# ---- unpacked ----
root="$work/root"
dpkg -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/ximo.desktop" || fail "desktop-file-validate"
[ "$(readlink "$root/usr/bin/ximo")" = /opt/ximo/ximo ] || fail "/usr/bin/ximo does not lead to /opt/ximo/ximo"
unit_program=$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$root/lib/systemd/system/ximo-companion.service")
[ -x "$root$unit_program" ] || fail "the service unit starts $unit_program, which the package lacks"
grep -q '^\[Install\]' "$root/lib/systemd/system/ximo-companion.service" || fail "the unit cannot be enabled"

sonames=$(for elf in "$root"/opt/ximo/ximo*; do readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; done | sort -u)
paths=()
for soname in $sonames; do
    # (Readers take the whole output: with pipefail a reader that stops early fails the pipe.)
    path=$(ldconfig -p | awk -v s="$soname" '$1 == s && /x86-64/ && !found {print $NF; found = 1}')
    [ -n "$path" ] || fail "$soname, which the programs link, is not on this system"
    # With the merged /usr, dpkg knows a library under one of its two paths.
    paths+=("$path" "/usr$path" "${path#/usr}")
done
owners=$(dpkg -S "${paths[@]}" 2>/dev/null | sed 's/: .*//; s/:[a-z0-9]*//g; s/, /\n/g' | sort -u || true)
[ -n "$owners" ] || fail "no package owns the libraries the programs link"
echo "linked libraries come from:" $owners
for owner in $owners; do
    depends_on "$owner" || fail "the programs link a library of $owner, which is not in Depends: $depends"
done

# The registry ships empty.
isql=$(command -v isql-fb || true)
if [ -n "$isql" ]; then
    rows=$(printf 'SET HEADING OFF;\nSELECT COUNT(*) FROM MUTILDBTABLE;\n' |
        "$isql" -q -u SYSDBA "$root/opt/ximo/data/MUTILDB.FDB" 2>&1 | tr -d ' \n')
    [ "$rows" = 0 ] || fail "the shipped registry is not empty: $rows"
fi

# ---- the installed program, started without a user ----
snapshot() { (cd "$root/opt/ximo" && find . -printf '%p %y %s %m %T@\n' | sort && find . -type f -exec sha256sum {} + | sort); }
snapshot >"$work/before"

# start <as user> <home> <log>: the program as that user with nothing of this shell's environment.
start() {
    local user="$1" home="$2" log="$3"
    local runtime="$home/run"
    local as=()
    [ "$user" = "$(id -un)" ] || as=(runuser -u "$user" --)
    "${as[@]}" mkdir -p -m 700 "$runtime"
    "${as[@]}" env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8 \
        QT_QPA_PLATFORM=offscreen "$root/opt/ximo/ximo" --self-check 样品店 >"$log" 2>&1
}

check_as() {
    local user="$1" home="$work/home-$1"
    local as=()
    [ "$user" = "$(id -un)" ] || as=(runuser -u "$user" --)
    mkdir -p "$home"
    [ "$user" = "$(id -un)" ] || chown "$user" "$home"
    local data="$home/.local/share/ximo"

    start "$user" "$home" "$work/first.log" || { cat "$work/first.log"; fail "first start as $user"; }
    grep -q '建立账套成功。' "$work/first.log" || { cat "$work/first.log"; fail "no account set created as $user"; }
    for f in data/样品店.FDB data/MUTILDB.FDB data/xmSale.FDB SysSet.ini; do
        [ -f "$data/$f" ] || fail "no $f in the data folder of $user"
    done
    for d in Backup GridDB Reports Excel; do
        [ -d "$data/$d" ] || fail "no $d/ in the data folder of $user"
    done

    # The report command finds the account set by its name in the same data folder.
    if [ -x "$root/opt/ximo/ximo-report" ]; then
        "${as[@]}" env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 \
            "$root/opt/ximo/ximo-report" --db 样品店 --report TfrmViewStock >"$work/report.csv" 2>&1 ||
            { cat "$work/report.csv"; fail "ximo-report on the new account set as $user"; }
    fi

    start "$user" "$home" "$work/second.log" || { cat "$work/second.log"; fail "second start as $user"; }
    if grep -q '建立账套成功。' "$work/second.log"; then
        cat "$work/second.log"
        fail "the account set of the first start was not found again as $user"
    fi
    echo "started as $user: data in HOME, account set created, found again"
}

check_as "$(id -un)"
if [ "$(id -u)" = 0 ] && command -v runuser >/dev/null && id nobody >/dev/null 2>&1; then
    check_as nobody
fi

snapshot >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "the installed folder changed"
echo "package checked"
