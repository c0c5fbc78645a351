#!/usr/bin/env bash
# The release's SPDX documents (scripts/sbom.py), written for the built game,
# a Windows executable and the site: each a valid SPDX 2.3 document whose
# every element is named once and every relationship points at one, listing
# what that artefact is made of as the build shows it.
# usage: sbom.sh SOURCE_DIR WORK_DIR LINUX_EXE [WINDOWS_EXE CROSS_COMPILER] [SITE_DIR]
set -uo pipefail

source=$(realpath "$1")
work=$2
linux=$3
windows=${4:-}
compiler=${5:-}
site=${6:-}

rm -rf "$work"
mkdir -p "$work"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-1797336000}

check() { # DOCUMENT NAME...: valid, and holding these packages
    python3 - "$@" <<'PY' || exit 1
import json, sys
path, wanted = sys.argv[1], sys.argv[2:]
document = json.load(open(path, encoding="utf-8"))
def fail(why):
    sys.exit(f"FAIL: {path}: {why}")
for key in ("spdxVersion", "dataLicense", "SPDXID", "name", "documentNamespace", "creationInfo", "packages",
            "relationships"):
    if key not in document:
        fail(f"no {key}")
if document["spdxVersion"] != "SPDX-2.3" or document["dataLicense"] != "CC0-1.0":
    fail("not an SPDX 2.3 document under CC0-1.0")
ids = [package["SPDXID"] for package in document["packages"]]
if len(ids) != len(set(ids)):
    fail("an element named twice")
for package in document["packages"]:
    for key in ("name", "downloadLocation", "licenseDeclared", "licenseConcluded", "copyrightText"):
        if key not in package:
            fail(f"{package['SPDXID']} has no {key}")
known = set(ids) | {"SPDXRef-DOCUMENT"}
for relation in document["relationships"]:
    if relation["spdxElementId"] not in known or relation["relatedSpdxElement"] not in known:
        fail(f"a relationship to nothing: {relation}")
refs = {info["licenseId"] for info in document.get("hasExtractedLicensingInfos", [])}
for package in document["packages"]:
    for licence in (package["licenseDeclared"], package["licenseConcluded"]):
        if licence.startswith("LicenseRef-") and licence not in refs:
            fail(f"{licence} is not explained")
names = {package["name"] for package in document["packages"]}
# Debian 13 renamed the libraries of the 64-bit time transition (libqt6core6t64).
missing = [name for name in wanted if name not in names and name + "t64" not in names]
if missing:
    fail(f"missing {missing}; it lists {sorted(names)}")
print(f"ok: {path.split('/')[-1]}: {len(ids)} packages, {', '.join(wanted)} among them")
PY
}

python3 "$source/scripts/sbom.py" "$source" "$linux" "$work/linux.spdx.json" linux "$linux" || exit 1
check "$work/linux.spdx.json" rimo "Unicode Character Database" libqt6widgets6 libqt6gui6 libqt6core6 libc6
if [ -n "$windows" ]; then
    python3 "$source/scripts/sbom.py" "$source" "$windows" "$work/windows.spdx.json" windows "$compiler" || exit 1
    check "$work/windows.spdx.json" rimo "Unicode Character Database" \
        "$(dpkg -S "$(realpath "$("$compiler" -print-file-name=libmingwex.a)")" | cut -d: -f1)"
fi
if [ -n "$site" ]; then
    python3 "$source/scripts/sbom.py" "$source" "$site/index.html" "$work/site.spdx.json" site "$site" || exit 1
    check "$work/site.spdx.json" rimo "Unicode Character Database" emscripten fonts-liberation
fi
# The same inputs, the same bytes.
python3 "$source/scripts/sbom.py" "$source" "$linux" "$work/again.spdx.json" linux "$linux" || exit 1
cmp -s "$work/linux.spdx.json" "$work/again.spdx.json" || { echo "FAIL: two documents of the same game differ"; exit 1; }
echo "sbom: passed"
