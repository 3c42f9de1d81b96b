#!/usr/bin/env python3
"""merge_compile_databases.py OUT_DIR IN_DIR... : one compile_commands.json with each source once (first wins)."""
import json
import pathlib
import sys

out_dir, *inputs = sys.argv[1:]
merged, seen = [], set()
for folder in inputs:
    database = pathlib.Path(folder, "compile_commands.json")
    if not database.exists():
        continue
    for entry in json.loads(database.read_text()):
        source = str(pathlib.Path(entry["directory"], entry["file"]).resolve())
        if source not in seen:
            seen.add(source)
            merged.append(entry)
pathlib.Path(out_dir).mkdir(parents=True, exist_ok=True)
pathlib.Path(out_dir, "compile_commands.json").write_text(json.dumps(merged, indent=1))
print(f"merge: {len(merged)} sources in {out_dir}/compile_commands.json")
