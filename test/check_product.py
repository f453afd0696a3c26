#!/usr/bin/env python3
"""Static checks of the shipped 32-bit Windows program: what Wine cannot show by running it.

Usage: check_product.py PROGRAM.exe [OBJDUMP]
Checks the PE headers (PE32, i386, GUI subsystem, Windows XP SP3 as the oldest system, no link
time stamp, ASLR and DEP with the relocations ASLR needs), the imports (Windows' own DLLs only,
only functions that Windows XP SP3 exports, and exactly those docs/how-it-works.md lists), the
code (every executable section disassembled by OBJDUMP, by default MinGW-w64's
i686-w64-mingw32-objdump from binutils-mingw-w64-i686: no instruction
that a Pentium MMX or an AMD K6 lacks), and the resources (MAINICON at 32x32 in 16 colours, the
manifest, the version information).
"""
import os
import re
import struct
import subprocess
import sys
import unittest

PROGRAM = None
OBJDUMP = None
DOCS = os.path.join(os.path.dirname(os.path.dirname(os.path.realpath(__file__))), "docs",
                    "how-it-works.md")

# Every function below is exported by the named DLL of Windows XP SP3.
XP_EXPORTS = {
    "advapi32.dll": {"RegCloseKey", "RegOpenKeyExW", "RegQueryValueExW"},
    "kernel32.dll": {
        "CloseHandle", "CreateFileW", "DeleteCriticalSection", "EnterCriticalSection", "ExitProcess",
        "FlushFileBuffers", "FreeLibrary", "GetFileInformationByHandle", "GetFileType",
        "GetLastError", "GetModuleHandleA", "GetModuleHandleW", "GetProcAddress",
        "GetStartupInfoA", "InitializeCriticalSection", "LeaveCriticalSection", "LoadLibraryA",
        "LoadLibraryW", "MultiByteToWideChar", "ReadFile", "SetDllDirectoryW",
        "SetUnhandledExceptionFilter", "Sleep",
        "TlsGetValue", "VirtualProtect", "VirtualQuery", "WriteFile",
    },
    "msvcrt.dll": {
        "__getmainargs", "__initenv", "__p__acmdln", "__p__commode", "__p__fmode",
        "__set_app_type", "__setusermatherr", "_amsg_exit", "_cexit", "_initterm", "_iob",
        "_onexit", "abort", "calloc", "exit", "fprintf", "free", "fwrite", "malloc", "memcpy",
        "memset", "signal", "strlen", "strncmp", "vfprintf",
    },
    "user32.dll": {"MessageBoxA", "MessageBoxW"},
}

# Among the KnownDLLs of every Windows from XP on: always loaded from the system folder, never
# from the program's own, so none can be planted beside the program before it restricts the
# search for the rest.
KNOWN_DLLS = {"advapi32.dll", "comdlg32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll",
              "ole32.dll", "oleaut32.dll", "rpcrt4.dll", "shell32.dll", "shlwapi.dll",
              "user32.dll"}

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24

# What the Pentium MMX and the AMD K6, the oldest processors Windows XP runs on, lack (or, for
# MMX, not every processor XP runs on has): the Pentium Pro's CMOV, FCMOV, FCOMI and FUCOMI and
# long NOPs (0F 1F: nopw, nopl), the Pentium II's SYSENTER, SYSEXIT, FXSAVE and FXRSTOR, MMX,
# 3DNow!, SSE and every later extension (any MMX, XMM, YMM or ZMM register, and those of their
# instructions that name none), and the later single instructions. Mnemonics as objdump
# prints them, in AT&T syntax (with a size suffix where it adds one).
NOT_ON_PENTIUM_MMX = re.compile(
    r"^(cmov\w+|fcmov\w+|fu?comip?|nop[wl]|sysenter|sysexit|syscall|sysret\w*|fxsave\w*|fxrstor\w*"
    r"|emms|femms|pf\w+|pi2f\w|pswapd|prefetch\w*|[slm]fence|clflush\w*|movnti\w?|maskmovq"
    r"|ldmxcsr|stmxcsr|v(?!err$|erw$)\w+|popcnt\w?|lzcnt\w?|tzcnt\w?|movbe\w?|crc32\w?|andn\w?|bextr\w?"
    r"|blsi\w?|blsmsk\w?|blsr\w?|bzhi\w?|shlx|shrx|sarx|rorx|pdep|pext|mulx|adcx|adox"
    r"|rdtscp|rdrand|rdseed|xgetbv|xsave\w*|xrstor\w*)$")
VECTOR_REGISTER = re.compile(r"%[xyz]?mm\d")


def executable_sections(data):
    """The names of the sections that hold code (IMAGE_SCN_CNT_CODE) or may run
    (IMAGE_SCN_MEM_EXECUTE)."""
    (pe_offset,) = struct.unpack_from("<I", data, 0x3C)
    _, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe_offset + 4)
    first = pe_offset + 24 + optional_size
    names = []
    for i in range(sections):
        name = data[first + 40 * i:first + 40 * i + 8].rstrip(b"\0").decode("ascii")
        (characteristics,) = struct.unpack_from("<I", data, first + 40 * i + 36)
        if characteristics & (0x20 | 0x20000000):
            names.append(name)
    return names


def instructions_a_pentium_mmx_lacks(program, section):
    """[(address, instruction)] in `section` of `program`, disassembled whole."""
    listing = subprocess.run([OBJDUMP, "-D", "--no-show-raw-insn", "-j", section, program],
                             capture_output=True, text=True, check=True).stdout
    found = []
    for line in listing.splitlines():
        match = re.match(r"^\s*([0-9a-f]+):\s+(.*)$", line)
        if not match:
            continue
        instruction = match.group(2).strip()
        words = instruction.split()
        # Prefixes (rep, lock, data16, ...) come first; the mnemonic is the first word that
        # is none of them.
        prefixes = {"rep", "repz", "repe", "repnz", "repne", "lock", "data16", "addr16",
                    "cs", "ds", "es", "fs", "gs", "ss", "notrack", "bnd"}
        mnemonic = next((w for w in words if w not in prefixes), "")
        if NOT_ON_PENTIUM_MMX.match(mnemonic) or VECTOR_REGISTER.search(instruction):
            found.append((match.group(1), instruction))
    return found


def documented_imports(text):
    """{dll: set of functions} from the table of docs/how-it-works.md's "What it needs of
    Windows": rows of `dll` and its functions, each in backquotes."""
    section = text.split("### What it needs of Windows", 1)[1].split("\n#", 1)[0]
    imports = {}
    for line in section.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) == 2 and re.fullmatch(r"`\w+\.dll`", cells[0]):
            imports[cells[0].strip("`").lower()] = set(re.findall(r"`(\w+)`", cells[1]))
    return imports


class Pe:
    def __init__(self, data):
        self.data = data
        (pe_offset,) = struct.unpack_from("<I", data, 0x3C)
        assert data[pe_offset:pe_offset + 4] == b"PE\0\0", "no PE signature"
        self.machine, sections, self.timestamp, _, _, optional_size, self.characteristics = struct.unpack_from(
            "<HHIIIHH", data, pe_offset + 4)
        opt = pe_offset + 24
        self.magic = struct.unpack_from("<H", data, opt)[0]
        (self.os_major, self.os_minor, _, _, self.subsystem_major, self.subsystem_minor) = \
            struct.unpack_from("<HHHHHH", data, opt + 40)
        self.subsystem, self.dll_characteristics = struct.unpack_from("<HH", data, opt + 68)
        directories = opt + (96 if self.magic == 0x10B else 112)
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(16)]
        self.sections = []
        first = opt + optional_size
        for i in range(sections):
            name, vsize, va, raw_size, raw_ptr = struct.unpack_from("<8sIIII", data, first + 40 * i)
            self.sections.append((va, max(vsize, raw_size), raw_ptr))

    def at(self, rva):
        for va, size, raw in self.sections:
            if va <= rva < va + size:
                return raw + rva - va
        raise ValueError("address outside every section: %#x" % rva)

    def cstring(self, rva):
        start = self.at(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imports(self):
        """{dll name in lower case: set of function names}"""
        rva, _ = self.directories[1]
        result = {}
        offset = self.at(rva)
        thunk_size, ordinal_flag = (4, 1 << 31) if self.magic == 0x10B else (8, 1 << 63)
        while True:
            lookup, _, _, name, first_thunk = struct.unpack_from("<IIIII", self.data, offset)
            if name == 0:
                return result
            functions = result.setdefault(self.cstring(name).lower(), set())
            entry = self.at(lookup or first_thunk)
            while True:
                (value,) = struct.unpack_from("<I" if thunk_size == 4 else "<Q", self.data, entry)
                if value == 0:
                    break
                functions.add("#%d" % (value & 0xFFFF) if value & ordinal_flag
                              else self.cstring(value + 2))
                entry += thunk_size
            offset += 20

    def resources(self):
        """{(type, name): data}; names are ints or upper-case strings, languages are merged."""
        rva, _ = self.directories[2]
        base = self.at(rva)
        found = {}

        def entries(offset):
            named, ids = struct.unpack_from("<HH", self.data, base + offset + 12)
            for i in range(named + ids):
                key, target = struct.unpack_from("<II", self.data, base + offset + 16 + 8 * i)
                if key & 1 << 31:
                    at = base + (key & 0x7FFFFFFF)
                    (length,) = struct.unpack_from("<H", self.data, at)
                    key = self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le").upper()
                yield key, target

        for rtype, type_dir in entries(0):
            for name, name_dir in entries(type_dir & 0x7FFFFFFF):
                for _, leaf in entries(name_dir & 0x7FFFFFFF):
                    data_rva, size, _, _ = struct.unpack_from("<IIII", self.data, base + leaf)
                    start = self.at(data_rva)
                    found[(rtype, name)] = self.data[start:start + size]
        return found


def version_strings(data):
    """{string table key: {name: value}} from a VS_VERSIONINFO resource."""
    def node(offset):
        length, value_length, kind = struct.unpack_from("<HHH", data, offset)
        end = data.index(b"\0\0", offset + 6)
        while (end - offset) % 2:
            end = data.index(b"\0\0", end + 1)
        key = data[offset + 6:end].decode("utf-16-le")
        value_at = (end + 2 + 3) & ~3
        children_at = (value_at + (value_length * 2 if kind == 1 else value_length) + 3) & ~3
        return key, length, value_at, value_length, children_at

    def children(offset, length):
        at, end = node(offset)[4], offset + length
        while at < end:
            child_length = node(at)[1]
            if child_length == 0:
                return
            yield at, child_length
            at = (at + child_length + 3) & ~3

    tables = {}
    for block, block_length in children(0, node(0)[1]):
        if node(block)[0] != "StringFileInfo":
            continue
        for table, table_length in children(block, block_length):
            entries = tables.setdefault(node(table)[0], {})
            for entry, _ in children(table, table_length):
                key, _, value_at, value_length, _ = node(entry)
                raw = data[value_at:value_at + 2 * value_length].decode("utf-16-le")
                entries[key] = raw.rstrip("\0")
    return tables


class ProductTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(PROGRAM, "rb") as f:
            cls.pe = Pe(f.read())
        cls.resources = cls.pe.resources()

    def test_is_a_32_bit_gui_program_for_windows_xp_and_later(self):
        self.assertEqual(self.pe.machine, 0x14C, "i386")
        self.assertEqual(self.pe.magic, 0x10B, "PE32")
        self.assertEqual(self.pe.subsystem, 2, "Windows GUI subsystem")
        self.assertEqual((self.pe.subsystem_major, self.pe.subsystem_minor), (5, 1))
        self.assertLessEqual((self.pe.os_major, self.pe.os_minor), (5, 1))

    def test_carries_no_link_time_stamp(self):
        self.assertEqual(self.pe.timestamp, 0, "a time stamp makes every build differ")

    def test_exploit_mitigations_are_on(self):
        dynamic_base, nx_compat, relocs_stripped = 0x40, 0x100, 0x1
        self.assertTrue(self.pe.dll_characteristics & dynamic_base, "DYNAMIC_BASE (ASLR)")
        self.assertTrue(self.pe.dll_characteristics & nx_compat, "NX_COMPAT (DEP)")
        self.assertFalse(self.pe.characteristics & relocs_stripped, "relocations kept")
        rva, size = self.pe.directories[5]
        self.assertGreater(size, 0, "a base relocation table, without which ASLR cannot move it")

    def test_imports_only_what_windows_xp_has(self):
        imports = self.pe.imports()
        self.assertLessEqual(set(imports), set(XP_EXPORTS), "only Windows' own DLLs")
        for dll, functions in imports.items():
            self.assertLessEqual(functions, XP_EXPORTS[dll], dll)

    def test_imports_only_dlls_that_windows_loads_from_the_system_folder(self):
        self.assertLessEqual(set(self.pe.imports()), KNOWN_DLLS)

    def test_imports_exactly_what_the_docs_say_it_needs_of_windows(self):
        with open(DOCS, encoding="utf-8") as page:
            documented = documented_imports(page.read())
        self.assertEqual(documented, self.pe.imports())

    def test_has_no_instruction_a_pentium_mmx_or_amd_k6_lacks(self):
        with open(PROGRAM, "rb") as f:
            sections = executable_sections(f.read())
        self.assertIn(".text", sections)
        found = {section: instructions_a_pentium_mmx_lacks(PROGRAM, section)
                 for section in sections}
        count = sum(len(f) for f in found.values())
        print("\n%d instructions a Pentium MMX lacks, in %s" % (count, ", ".join(sections)),
              file=sys.stderr)
        self.assertEqual(count, 0, "\n".join("%s %s: %s" % (section, address, instruction)
                                              for section, listed in found.items()
                                              for address, instruction in listed))

    def test_icon_is_mainicon_at_32_by_32_in_16_colours(self):
        group = self.resources[(RT_GROUP_ICON, "MAINICON")]
        _, kind, count = struct.unpack_from("<HHH", group, 0)
        self.assertEqual((kind, count), (1, 1))
        width, height, colours, _, planes, bits, _, icon_id = struct.unpack_from("<BBBBHHIH", group, 6)
        self.assertEqual((width, height, colours, bits), (32, 32, 16, 4))
        header = self.resources[(RT_ICON, icon_id)]
        _, w, h, _, bit_count = struct.unpack_from("<IiiHH", header, 0)
        self.assertEqual((w, h, bit_count), (32, 64, 4), "32x32 colour and mask, 4 bits a pixel")

    def test_manifest_asks_for_elevation_dpi_awareness_and_common_controls_6(self):
        manifest = self.resources[(RT_MANIFEST, 1)].decode("utf-8")
        self.assertIn('level="requireAdministrator"', manifest)
        self.assertRegex(manifest, r"<dpiAware[^>]*>true</dpiAware>")
        self.assertRegex(manifest, r'name="Microsoft.Windows.Common-Controls"\s+version="6.0.0.0"')

    def test_version_information_names_the_program_in_russian_and_english(self):
        version = self.resources[(RT_VERSION, 1)]
        strings = version_strings(version)
        self.assertEqual(strings["041904E3"]["FileDescription"],
                         "Подключение музыки в игре The Quillbax Show")
        self.assertEqual(strings["041904E3"]["ProductName"], "The Quillbax Show (Квилл Шоу)")
        self.assertEqual(strings["040904B0"]["FileDescription"], "The Quillbax Show music patch")
        self.assertEqual(strings["040904B0"]["ProductName"], "The Quillbax Show")
        for table in strings.values():
            self.assertEqual(table["OriginalFilename"], "quillbax_ptch.exe")
        self.assertIn(struct.pack("<HHHH", 0x0419, 1251, 0x0409, 1200), version, "Translation")

    def test_manifest_and_version_information_carry_one_version(self):
        strings = version_strings(self.resources[(RT_VERSION, 1)])
        manifest = self.resources[(RT_MANIFEST, 1)].decode("utf-8")
        identity = re.search(r'<assemblyIdentity[^>]*\sversion="([0-9.]+)"', manifest)
        self.assertIsNotNone(identity)
        for table in strings.values():
            self.assertEqual(identity.group(1), table["FileVersion"] + ".0")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    OBJDUMP = sys.argv.pop(1) if len(sys.argv) > 1 and not sys.argv[1].startswith("-") \
        else "i686-w64-mingw32-objdump"
    with open(PROGRAM, "rb") as program:
        print("%s: %d bytes" % (PROGRAM, len(program.read())))
    unittest.main(verbosity=2)
