#!/usr/bin/python3
"""Holds the state file's field lists to the records they list.

Every field of Game (src/game/Game.h) and of the records of src/game/Records.h is either named
by app/StateFields.h (the lists the state file writes and the soak checks) or in its
UnwrittenFields with a reason; a field named plainly, as `visit("Key", g.Field)`, goes under its
own name. Names each field that breaks this; exit code 1 then.
    /usr/bin/python3 tests/state-fields/check-state-fields.py [SRC_DIR]
Needs Debian's python3-clang-14.
"""
import os
import sys

import clang.cindex as ci

K = ci.CursorKind
DECLARING = ("game/Game.h", "game/Records.h")
LISTS = "app/StateFields.h"


def kind(cursor):
    """The cursor's kind; None for the few kinds the Python binding does not know."""
    try:
        return cursor.kind
    except ValueError:
        return None


def in_file(cursor, name):
    return cursor.location.file is not None and cursor.location.file.name.endswith(name)


def walk(cursor):
    yield cursor
    for child in cursor.get_children():
        yield from walk(child)


def stripped(cursor):
    """The expression under the implicit conversions clang wraps it in."""
    while kind(cursor) == K.UNEXPOSED_EXPR:
        children = list(cursor.get_children())
        if len(children) != 1:
            break
        cursor = children[0]
    return cursor


def main():
    src = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../src"))
    tu = ci.Index.create().parse(
        "fields.cpp", args=["-x", "c++", "-std=c++20", "-I" + src],
        unsaved_files=[("fields.cpp", '#include "%s"\n' % LISTS)])
    problems = [str(d) for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]

    # The records and their fields, as declared.
    declared = {}
    for c in walk(tu.cursor):
        if kind(c) in (K.STRUCT_DECL, K.CLASS_DECL) and c.is_definition() and any(in_file(c, f) for f in DECLARING):
            declared[c.spelling] = [f.spelling for f in c.get_children() if kind(f) == K.FIELD_DECL]

    def record_field(cursor):
        ref = cursor.referenced
        if kind(cursor) != K.MEMBER_REF_EXPR or ref is None or kind(ref) != K.FIELD_DECL:
            return None
        if ref.semantic_parent is None or ref.semantic_parent.spelling not in declared:
            return None
        return ref.semantic_parent.spelling, ref.spelling

    written, unwritten = set(), {}
    for c in walk(tu.cursor):
        if not in_file(c, LISTS):
            continue
        field = record_field(c)
        if field:
            written.add(field)
        if kind(c) == K.CALL_EXPR:
            args = [stripped(a) for a in c.get_arguments()] or [stripped(a) for a in list(c.get_children())[1:]]
            if len(args) == 2 and kind(args[0]) == K.STRING_LITERAL:
                key, plain = args[0].spelling.strip('"'), record_field(args[1])
                if plain and key != plain[1]:
                    problems.append('%s:%d: %s.%s is written as "%s"' % (LISTS, c.location.line, plain[0], plain[1], key))
        if kind(c) == K.VAR_DECL and c.spelling == "UnwrittenFields":
            for entry in walk(c):
                if kind(entry) == K.INIT_LIST_EXPR:
                    texts = [t.spelling.strip('"') for t in entry.get_tokens() if t.kind == ci.TokenKind.LITERAL]
                    if len(texts) == 3:
                        unwritten[(texts[0], texts[1])] = texts[2]

    if not declared.get("Game") or not written:
        problems.append("found no fields in %s or no lists in %s" % (" and ".join(DECLARING), LISTS))
    for record, fields in sorted(declared.items()):
        for f in fields:
            key = (record, f)
            if key in written and key in unwritten:
                problems.append("%s.%s is written, yet named in UnwrittenFields" % key)
            elif key not in written and key not in unwritten:
                problems.append("%s.%s is neither written by %s nor named in its UnwrittenFields with a reason"
                                % (record, f, LISTS))
    for (record, f), why in sorted(unwritten.items()):
        if f not in declared.get(record, []):
            problems.append("UnwrittenFields names %s.%s, which is not declared" % (record, f))
        if not why.strip():
            problems.append("UnwrittenFields gives no reason for %s.%s" % (record, f))

    for p in problems:
        print("state fields: " + p)
    if problems:
        return 1
    print("state fields: %d fields of %d records, each written or left out with a reason"
          % (sum(len(f) for f in declared.values()), len(declared)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
