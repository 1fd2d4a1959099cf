#!/usr/bin/env bash
# The Debian package of the build just made: cpack on the build folder as it stands (no compile),
# unpacked with dpkg-deb into a temporary root (nothing installed system-wide), and the programs
# run from there on the installed data, with the user's folder in a temporary home.
#   test_package.sh BUILD_DIR CHECKOUT_CLI CHECKOUT_DATA_ROOT VERSION
set -euo pipefail
build=$1 checkout_cli=$2 checkout_data=$3 version=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# gzip instead of xz: the same contents, a fraction of the CPU.
if ! (cd "$build" && cpack -G DEB -B "$tmp/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip) >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  fail "cpack"
fi
debs=("$tmp"/out/coolsel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one coolsel_*.deb, got: ${debs[*]}"
deb=${debs[0]}
root=$tmp/root
dpkg-deb -x "$deb" "$root"

# What the package holds.
for f in usr/bin/coolsel usr/bin/unitsel usr/bin/coolsel-cli \
         usr/share/coolsel/Fans.dcdat usr/share/coolsel/DryCoolers/Drycoolers/Main.DCList \
         usr/share/coolsel/KelvoraSelect/condensators.dat \
         usr/share/applications/coolsel.desktop usr/share/applications/unitsel.desktop \
         usr/share/icons/hicolor/48x48/apps/coolsel.png usr/share/icons/hicolor/256x256/apps/unitsel.png \
         usr/share/man/man1/coolsel.1.gz usr/share/man/man1/unitsel.1.gz usr/share/man/man1/coolsel-cli.1.gz \
         usr/share/doc/coolsel/copyright usr/share/doc/coolsel/changelog.Debian.gz \
         usr/lib/coolsel/coolsel-zip.so usr/lib/coolsel/coolsel-pg.so usr/lib/coolsel/coolsel-mdb.so \
         usr/lib/coolsel/coolsel-http.so usr/lib/coolsel/coolsel-xlsxw.so; do
  [ -s "$root/$f" ] || fail "missing from the package: /$f"
done
# Dependencies come from the binaries: Qt for the windows, SQLite for the catalogue databases,
# libxlsxwriter for the workbooks a project run writes (through its module).
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6widgets6 libsqlite3-0 libxlsxwriter4; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "version $(dpkg-deb -f "$deb" Version)"

desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop entries"

# Run as an installed program: no --data, no COOLSEL_DATA, started from elsewhere.
export HOME=$tmp/home XDG_DATA_HOME=$tmp/xdg QT_QPA_PLATFORM=offscreen
unset COOLSEL_DATA UNITSEL_DATA COOLSEL_DB
mkdir -p "$HOME"
cd "$tmp"
cli=$root/usr/bin/coolsel-cli
[ "$("$cli" --version)" = "coolsel-cli $version" ] || fail "--version: $("$cli" --version)"

"$cli" --format csv drycooler select >installed.csv 2>installed.err || { cat installed.err >&2; fail "selection on the installed data"; }
"$checkout_cli" --data "$checkout_data" --format csv drycooler select >checkout.csv
[ "$(wc -l <installed.csv)" -gt 1 ] || fail "the selection gave no rows"
cmp -s installed.csv checkout.csv || { diff installed.csv checkout.csv | head >&2; fail "installed and checkout rows differ"; }
[ ! -e "$XDG_DATA_HOME/coolsel" ] || fail "reading made the user's folder"
# A command behind a run-time module finds it in /usr/lib/coolsel: an Access import opens libmdb's
# module and refuses a file that is not a database (exit 3), not a missing module.
printf 'not a database' >not.mdb
rc=0
"$cli" db import not.mdb --to not.sqlite >/dev/null 2>import.err || rc=$?
[ "$rc" -eq 3 ] && ! grep -q "coolsel-mdb" import.err || { cat import.err >&2; fail "db import from the installed program (exit $rc)"; }

# A write below the installed root lands in the user's folder; the installed file stays as it was.
shared_table=$root/usr/share/coolsel/DirectCoolers/Coolertable.dat
before=$(md5sum <"$shared_table")
chmod -R a-w "$root/usr/share/coolsel"
"$cli" aircooler refresh >/dev/null 2>refresh.err || { cat refresh.err >&2; fail "aircooler refresh"; }
chmod -R u+w "$root/usr/share/coolsel"
[ -s "$XDG_DATA_HOME/coolsel/DirectCoolers/Coolertable.dat" ] || fail "the refreshed table is not in the user's folder"
[ "$(md5sum <"$shared_table")" = "$before" ] || fail "the installed table changed"
# ... and is what the programs read from then on.
"$cli" --format csv drycooler select | cmp -s - checkout.csv || fail "rows after a write"

# The windows start on the installed data and keep running until stopped.
for program in unitsel coolsel; do
  rc=0
  timeout 4 "$root/usr/bin/$program" >"$program.out" 2>&1 || rc=$?
  [ "$rc" -eq 124 ] || { cat "$program.out" >&2; fail "$program ended with $rc instead of running"; }
done
echo "package $(basename "$deb"): ok"
