#!/usr/bin/env bash
# Assembles the release from the DOS build:
#   OUT/TAVRIX.ZIP             the archive a sysop unpacks into a folder
#   OUT/tavrix-VERSION.zip     the same files as a FreeDOS package
# Texts come from docs/release (version and date filled in from VERSION and
# RELEASE_DATE, converted to code page 437 with CR LF line ends).  Every
# file and folder carries the release date; the archives are marked as made
# on MS-DOS (zip -k), so no Unix modes or owners go into them.  TAVRIX.ZIP
# stores its files (zip -0).
#   make-release.sh SOURCE-ROOT DOS-BIN-FOLDER OUT-FOLDER
set -euo pipefail

root="$1"
bin="$2"
mkdir -p "$3"
out="$(cd "$3" && pwd)"

version="$(tr -d ' \r\n' <"$root/VERSION")"
date="$(tr -d ' \r\n' <"$root/RELEASE_DATE")"
[[ "$version" =~ ^[0-9]+\.[0-9]+$ ]] || { echo "error: VERSION must be a number like 2.2, not '$version'" >&2; exit 1; }
[[ "$date" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || { echo "error: RELEASE_DATE must be YYYY-MM-DD, not '$date'" >&2; exit 1; }
for tool in zip iconv; do
    command -v "$tool" >/dev/null 2>&1 || { echo "error: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

programs=(TAVRIX.COM XIRVAT.COM PORTMODE.COM CHIRRUP.COM)
# Release text name, and its source in docs/release.
texts=(TAVRIX.DOC:guide.txt WHATS.NEW:whats_new.txt LICENSE.TXT:license.txt FILE_ID.DIZ:file_id.diz)

# The text as a DOS reader sees it: version and date filled in, code page
# 437, CR LF.
dos_text() {
    sed -e "s/@VERSION@/$version/g" -e "s/@DATE@/$date/g" "$1" | iconv -f UTF-8 -t CP437 | sed 's/$/\r/' >"$2"
}

stage="$out/stage"
rm -rf "$stage"
flat="$stage/TAVRIX"
package="$stage/FREEDOS"
mkdir -p "$flat" "$package/APPINFO" "$package/BIN" "$package/DOC/TAVRIX"

for program in "${programs[@]}"; do
    cp "$bin/${program,,}" "$flat/$program"
    cp "$bin/${program,,}" "$package/BIN/$program"
done
for entry in "${texts[@]}"; do
    name="${entry%%:*}"
    dos_text "$root/docs/release/${entry#*:}" "$flat/$name"
    cp "$flat/$name" "$package/DOC/TAVRIX/$name"
done
dos_text "$root/docs/release/tavrix.lsm" "$package/APPINFO/TAVRIX.LSM"

# Zip keeps local time without a zone; UTC on both sides keeps the stamp.
export TZ=UTC
find "$stage" -exec touch -d "$date 12:00:00" {} +

flat_zip="$out/TAVRIX.ZIP"
package_zip="$out/tavrix-$version.zip"
rm -f "$flat_zip" "$package_zip" "$out"/tavrix-*.zip
names=("${programs[@]}")
for entry in "${texts[@]}"; do names+=("${entry%%:*}"); done
# Written under other names first, so a failed run leaves no half archive.
# TAVRIX.ZIP's files are stored, not deflated, so that PKUNZIP 1.10 and
# every later unzipper unpacks it; the FreeDOS package is deflated, as
# FreeDOS packages are made (FDINST and FDNPKG read deflate).
(cd "$flat" && zip -q -X -k -0 -D "$stage/flat.zip" "${names[@]}")
(cd "$package" && find APPINFO BIN DOC | LC_ALL=C sort | zip -q -X -k -9 "$stage/package.zip" -@)
mv "$stage/flat.zip" "$flat_zip"
mv "$stage/package.zip" "$package_zip"
rm -rf "$stage"
echo "release $version of $date: $flat_zip, $package_zip"
