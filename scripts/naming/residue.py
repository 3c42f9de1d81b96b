#!/usr/bin/env python3
"""residue.py WORKTREE: the renames clang-tidy cannot make, done from the code the names are declared in.

markupc writes the markup plan's enumerators into the code it generates from string tables
(kCreateKinds, kMemberKinds, kValueKinds in tools/markupc/code_writer.cpp). Each table is written anew
from its enumeration's declaration (platform/markup/syntax/markup_plan.h), so it follows whatever the
enumerators are called now. Running it again changes nothing.
"""
import pathlib
import re
import sys

tree = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
PLAN = tree / "platform/markup/syntax/markup_plan.h"
WRITER = tree / "tools/markupc/code_writer.cpp"
TABLES = {"kCreateKinds": "CreateKind", "kMemberKinds": "MemberKind", "kValueKinds": "ValueKind"}


def enumerators(header, name):
    match = re.search(r"enum class " + name + r"\b[^{]*\{(.*?)\};", header, re.S)
    if not match:
        sys.exit(f"residue: no enum class {name} in {PLAN}")
    body = re.sub(r"//[^\n]*|/\*.*?\*/", "", match.group(1), flags=re.S)
    return [part.split("=")[0].strip() for part in body.split(",") if part.strip()]


# Names clang-tidy renames at their declaration but not where a template reaches them: explicit
# instantiations, members of explicit specializations named through a dependent type, and the fuzz
# targets (whose TUs clang-tidy skips when libFuzzer's flags are absent). (file glob, regex, replacement)
WORDS = [
    ("core/data/record_json_reader.cpp", r"\bFromJsonText<", "from_json_text<"),
    ("core/data/detail/record_json_fields.h", r"(std::array<Field<R>, \d+> )table\b", r"\1kTable"),
    ("core/data/record_json_*.cpp", r"(Fields<[A-Za-z0-9_]+>::)table\b", r"\1kTable"),
    ("core/data/record_json_*.cpp", r"(Fields<[A-Za-z0-9_]+>::)what\b", r"\1kWhat"),
    ("tests/fuzz/*.cpp", r"\bItemListFromJsonText\(", "item_list_from_json_text("),
    ("tests/fuzz/*.cpp", r"\bFromJsonText<", "from_json_text<"),
    ("tests/fuzz/*.cpp", r"\bToJsonText\(", "to_json_text("),
    ("tests/fuzz/*.cpp", r"\bSubmitItemsBodyText\(", "submit_items_body_text("),
]


def words():
    for pattern, regex, replacement in WORDS:
        for path in sorted(tree.glob(pattern)):
            text = path.read_text()
            changed = re.sub(regex, replacement, text)
            if changed != text:
                path.write_text(changed)
                print(f"residue: {path.relative_to(tree)}: {regex} -> {replacement}")


def main():
    words()
    if not PLAN.exists() or not WRITER.exists():
        print("residue: no markup plan or code writer; nothing to do")
        return 0
    header = PLAN.read_text()
    code = WRITER.read_text()
    changed = code
    for table, enum in TABLES.items():
        wanted = enumerators(header, enum)
        names = ", ".join(f'"{n}"' for n in wanted)
        pattern = re.compile(r"(constexpr const char\* " + table + r"\[\] = \{)([^}]*)(\};)", re.S)
        found = pattern.search(changed)
        if not found:
            sys.exit(f"residue: no table {table} in {WRITER}")
        if re.findall(r'"([^"]*)"', found.group(2)) == wanted:
            continue
        changed = pattern.sub(lambda m: m.group(1) + names + m.group(3), changed)
    if changed != code:
        WRITER.write_text(changed)
        print(f"residue: {WRITER.relative_to(tree)}: enumerator tables follow the markup plan")
    return 0


if __name__ == "__main__":
    sys.exit(main())
