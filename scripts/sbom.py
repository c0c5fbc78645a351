#!/usr/bin/env python3
"""Writes an SPDX 2.3 document (JSON) of what one release artefact is made
of, read from the build: the project itself, and as the artefact holds them
the Debian packages the game loads (by `dpkg -S` of every library the built
executable loads), the mingw-w64 runtime linked into the Windows executables
(the libraries the cross compiler links statically, by `dpkg -S`), the
Emscripten runtime and the Liberation fonts in the site, and the Unicode
data of the grapheme table. Each package's licence is what Debian's copyright
file states for its files as a whole, as a LicenseRef whose text names it. The
same inputs give the same bytes: the date is SOURCE_DATE_EPOCH and the
namespace is derived from the artefact's checksum.

usage: sbom.py SOURCE_DIR ARTEFACT OUT.spdx.json KIND [INPUT]
  KIND source   the Debian source package's files
       linux    a .deb; INPUT is the executable it holds
       windows  a Windows installer or zip; INPUT is the cross compiler
       site     the site's archive; INPUT is the built site folder
"""

import hashlib
import json
import os
import re
import subprocess
import sys
import time


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def owners(paths):
    """The Debian package each file of this system belongs to, by one dpkg -S
    (dpkg reads its whole database for each call): {path: package}."""
    candidates = {}
    for path in paths:
        candidates[path] = path
        candidates[os.path.realpath(path)] = path
    result = subprocess.run(["dpkg", "-S", *sorted(candidates)], capture_output=True, text=True)
    found = {}
    for line in result.stdout.splitlines():
        # Debian 13's libc6 diverts the loader's path before /usr was merged:
        # such a line names the diverting package, not an owner.
        if line.startswith("diversion by "):
            continue
        package, _, path = line.partition(": ")
        if path in candidates:
            found.setdefault(candidates[path], package.split(",")[0].split(":")[0].strip())
    return found


def debian_licence(package):
    """The License of the copyright file's "Files: *" paragraph, else its first."""
    path = f"/usr/share/doc/{package}/copyright"
    try:
        with open(path, encoding="utf-8", errors="replace") as copyright_file:
            text = copyright_file.read()
    except OSError:
        return None
    first = None
    for paragraph in re.split(r"\n\s*\n", text):
        licence = re.search(r"^License:[ \t]*(\S.*)$", paragraph, re.M)
        if not licence:
            continue
        first = first or licence.group(1).strip()
        if re.search(r"^Files:\s*\*\s*$", paragraph, re.M):
            return licence.group(1).strip()
    return first


class Document:
    def __init__(self, source, artefact):
        with open(artefact, "rb") as data:
            self.checksum = hashlib.sha256(data.read()).hexdigest()
        self.artefact = os.path.basename(artefact)
        self.version = re.search(r"^project\(Rimo VERSION ([0-9.]+)",
                                 open(os.path.join(source, "CMakeLists.txt")).read(), re.M).group(1)
        self.source = source
        self.packages = []
        self.licences = {}
        self.seen = set()
        self.relations = []

    def add(self, spdx_id, name, version, supplier, licence, comment, relation="CONTAINS"):
        self.relations.append((spdx_id, relation))
        self.packages.append({
            "SPDXID": spdx_id, "name": name, "versionInfo": version, "supplier": supplier,
            "downloadLocation": "NOASSERTION", "filesAnalyzed": False,
            "licenseConcluded": "NOASSERTION", "licenseDeclared": licence, "copyrightText": "NOASSERTION",
            "comment": comment,
        })

    def debian(self, files, relation="CONTAINS"):
        """The packages holding `files` ({path: why}), each once."""
        found = owners(files)
        packages = {}
        for path, why in files.items():
            package = found.get(path)
            if package and package not in self.seen and package not in packages:
                packages[package] = why
        if not packages:
            return
        versions = dict(line.split("\t") for line in run(
            "dpkg-query", "-W", "-f", "${Package}\t${Version}\n", *sorted(packages)).splitlines())
        for package, why in sorted(packages.items()):
            self.seen.add(package)
            self.package(package, versions[package], why, relation)

    def package(self, package, version, why, relation):
        stated = debian_licence(package)
        licence = "NOASSERTION"
        if not stated:
            why += f"; its licence: /usr/share/doc/{package}/copyright, not machine-readable"
        if stated:
            licence = "LicenseRef-Debian-" + re.sub(r"[^A-Za-z0-9.]+", "-", stated).strip("-")
            self.licences[licence] = {
                "licenseId": licence, "name": stated,
                "extractedText": f"{stated} (as /usr/share/doc/{package}/copyright states it)",
            }
        self.add("SPDXRef-Package-deb-" + re.sub(r"[^A-Za-z0-9.]+", "-", package), package, version,
                 "Organization: Debian", licence, why, relation)

    def unicode_data(self):
        header = open(os.path.join(self.source, "src/rules/graphemetable.h"), encoding="utf-8").read(400)
        version = re.search(r"Unicode Character Database ([0-9.]+)", header).group(1)
        self.add("SPDXRef-Package-unicode-data", "Unicode Character Database", version,
                 "Organization: Unicode, Inc.", "Unicode-DFS-2016",
                 "the grapheme cluster break table, src/rules/graphemetable.h")

    def write(self, out, epoch):
        project = {
            "SPDXID": "SPDXRef-Package-rimo", "name": "rimo", "versionInfo": self.version,
            "supplier": "Organization: Rimo maintainers", "downloadLocation": "NOASSERTION",
            "filesAnalyzed": False, "licenseConcluded": "LicenseRef-proprietary",
            "licenseDeclared": "LicenseRef-proprietary", "copyrightText": "NOASSERTION",
            "packageFileName": self.artefact,
            "checksums": [{"algorithm": "SHA256", "checksumValue": self.checksum}],
        }
        licences = [{"licenseId": "LicenseRef-proprietary", "name": "All rights reserved",
                     "extractedText": "No licence has been chosen yet: all rights reserved."}]
        licences += [self.licences[key] for key in sorted(self.licences)]
        document = {
            "spdxVersion": "SPDX-2.3",
            "dataLicense": "CC0-1.0",
            "SPDXID": "SPDXRef-DOCUMENT",
            "name": self.artefact,
            "documentNamespace": f"https://rimo.invalid/spdx/{self.artefact}-{self.checksum}",
            "creationInfo": {
                "created": time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(epoch)),
                "creators": ["Tool: rimo-sbom.py", "Organization: Rimo maintainers"],
            },
            "documentDescribes": ["SPDXRef-Package-rimo"],
            "packages": [project] + sorted(self.packages, key=lambda p: p["SPDXID"]),
            "relationships": [{"spdxElementId": "SPDXRef-DOCUMENT", "relationshipType": "DESCRIBES",
                               "relatedSpdxElement": "SPDXRef-Package-rimo"}]
            + [{"spdxElementId": "SPDXRef-Package-rimo", "relationshipType": relation,
                "relatedSpdxElement": spdx_id} for spdx_id, relation in sorted(self.relations)],
            "hasExtractedLicensingInfos": licences,
        }
        with open(out, "w", encoding="utf-8") as output:
            json.dump(document, output, indent=2, ensure_ascii=False, sort_keys=True)
            output.write("\n")


def main():
    source, artefact, out, kind = sys.argv[1:5]
    given = sys.argv[5] if len(sys.argv) > 5 else None
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    document = Document(source, artefact)
    document.unicode_data()
    if kind == "linux":
        # Every library the executable loads, as the dynamic loader finds it.
        loaded = {}
        for line in run("ldd", given).splitlines():
            found = re.search(r"=>\s+(/\S+)", line) or re.match(r"\s*(/\S+)", line)
            if found:
                loaded[found.group(1)] = "loaded by the game (ldd): " + os.path.basename(found.group(1))
        document.debian(loaded, "DEPENDS_ON")
    elif kind == "windows":
        # The runtime the cross compiler links into the executable.
        linked = {}
        for library in ("libstdc++.a", "libgcc.a", "libgcc_eh.a", "libmingw32.a", "libmingwex.a", "libmsvcrt.a"):
            path = run(given, f"-print-file-name={library}").strip()
            if os.path.isabs(path):
                linked.setdefault(os.path.realpath(path), "linked into the executable: " + library)
        document.debian(linked)
    elif kind == "site":
        parts = {os.path.realpath(run("sh", "-c", "command -v emcc").strip()):
                 "the Emscripten runtime in rimo.js and rimo.wasm"}
        fonts = os.path.join(given, "fonts")
        for name in sorted(os.listdir(fonts)):
            if not name.endswith(".woff2"):
                continue
            ttf = name[:-len(".woff2")] + ".ttf"
            for folder in ("/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2"):
                if os.path.exists(os.path.join(folder, ttf)):
                    parts[os.path.join(folder, ttf)] = "a face of the site, subset: " + name
                    break
        document.debian(parts)
    elif kind != "source":
        sys.exit(f"sbom.py: no kind {kind}")
    document.write(out, epoch)


if __name__ == "__main__":
    main()
