#!/usr/bin/env python3
"""Mends what msitools writes into a Windows Installer package's summary,
in place: its times (created, last saved) become EPOCH, where msitools
writes the clock's; and its texts, which msitools writes as UTF-8 under the
code page 1252, are written in the code page 1251, as Windows reads them.

    msisummary.py PACKAGE.msi EPOCH

A package is a compound file; its summary is the stream
"\\x05SummaryInformation", a property set whose times are FILETIMEs and whose
texts are strings in the set's code page. The stream is rewritten where it
lies, its size unchanged: each text in the code page 1251 is no longer than
in UTF-8, and keeps its place.
"""
import struct
import sys

FREE, END_OF_CHAIN = 0xFFFFFFFF, 0xFFFFFFFE
CODEPAGE, CREATED, LAST_SAVED = 1, 12, 13
VT_I2, VT_LPSTR, VT_FILETIME = 2, 30, 64
WINDOWS_CODEPAGE = 1251
SUMMARY = "\x05SummaryInformation"


class CompoundFile:
    def __init__(self, data):
        self.data = data
        if data[:8] != b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1":
            raise ValueError("not a compound file")
        self.sector = 1 << struct.unpack_from("<H", data, 30)[0]
        self.mini_sector = 1 << struct.unpack_from("<H", data, 32)[0]
        fat_sectors, directory_start = struct.unpack_from("<II", data, 44)
        self.cutoff, mini_fat_start, _, difat_start, difat_count = struct.unpack_from("<IIIII", data, 56)
        difat = list(struct.unpack_from("<109I", data, 76))
        sector = difat_start
        for _ in range(difat_count):
            entries = self.sector // 4
            words = struct.unpack_from("<%dI" % entries, data, self.offset(sector))
            difat.extend(words[:-1])
            sector = words[-1]
        self.fat = []
        for sector in difat[:fat_sectors]:
            self.fat.extend(struct.unpack_from("<%dI" % (self.sector // 4), data, self.offset(sector)))
        self.mini_fat = []
        for sector in self.chain(mini_fat_start):
            self.mini_fat.extend(struct.unpack_from("<%dI" % (self.sector // 4), data, self.offset(sector)))
        self.entries = []
        for sector in self.chain(directory_start):
            for at in range(self.offset(sector), self.offset(sector) + self.sector, 128):
                length = struct.unpack_from("<H", data, at + 64)[0]
                name = data[at:at + max(0, length - 2)].decode("utf-16-le")
                start, size = struct.unpack_from("<IQ", data, at + 116)
                self.entries.append((name, start, size))
        self.mini_stream = list(self.chain(self.entries[0][1]))  # the root entry's

    def offset(self, sector):
        return (sector + 1) * self.sector

    def chain(self, start, table=None):
        table = self.fat if table is None else table
        seen = set()
        while start not in (FREE, END_OF_CHAIN):
            if start in seen or start >= len(table):
                raise ValueError("a broken chain of sectors")
            seen.add(start)
            yield start
            start = table[start]

    def stream_offsets(self, name):
        """The file offset of each byte of the stream, in order."""
        for entry_name, start, size in self.entries:
            if entry_name != name:
                continue
            offsets = []
            if size < self.cutoff:
                for mini in self.chain(start, self.mini_fat):
                    at = mini * self.mini_sector
                    sector = self.mini_stream[at // self.sector]
                    base = self.offset(sector) + at % self.sector
                    offsets.extend(range(base, base + self.mini_sector))
            else:
                for sector in self.chain(start):
                    base = self.offset(sector)
                    offsets.extend(range(base, base + self.sector))
            return offsets[:size]
        raise KeyError(name)


def main():
    path, epoch = sys.argv[1], int(sys.argv[2])
    with open(path, "rb") as f:
        data = bytearray(f.read())
    package = CompoundFile(data)
    where = package.stream_offsets(SUMMARY)
    stream = bytearray(data[i] for i in where)
    # A property set: its header, then one section (FMTID, offset).
    section = struct.unpack_from("<I", stream, 44)[0]
    count = struct.unpack_from("<I", stream, section + 4)[0]
    filetime = (epoch + 11644473600) * 10000000  # 100 ns from 1601
    changed = set()
    for i in range(count):
        pid, at = struct.unpack_from("<II", stream, section + 8 + 8 * i)
        at += section
        kind = struct.unpack_from("<I", stream, at)[0]
        if pid in (CREATED, LAST_SAVED) and kind == VT_FILETIME:
            struct.pack_into("<Q", stream, at + 4, filetime)
            changed.add(pid)
        elif pid == CODEPAGE and kind == VT_I2:
            struct.pack_into("<h", stream, at + 4, WINDOWS_CODEPAGE)
            changed.add(pid)
        elif kind == VT_LPSTR:
            length = struct.unpack_from("<I", stream, at + 4)[0]
            text = bytes(stream[at + 8:at + 8 + length]).rstrip(b"\0").decode("utf-8")
            encoded = text.encode("cp%d" % WINDOWS_CODEPAGE) + b"\0"
            struct.pack_into("<I", stream, at + 4, len(encoded))
            stream[at + 8:at + 8 + length] = encoded.ljust(length, b"\0")
    for i, byte in zip(where, stream):
        data[i] = byte
    with open(path, "r+b") as f:
        f.write(data)
    return 0 if changed == {CODEPAGE, CREATED, LAST_SAVED} else 1


if __name__ == "__main__":
    sys.exit(main())
