#!/usr/bin/env python3
"""Count numeric literals inside function bodies of C++ files: all but 0, 1, 2 and 0.5
(--strict: all but 0 and 1); lines declaring a constexpr or a const kName are names."""
import re, sys, os
num = re.compile(r'(?<![\w.])(\d+\.\d*|\.\d+|\d+)(?:[eE][-+]?\d+)?[fFuUlL]*(?![\w.])')
def strip(src):
    src = re.sub(r'//[^\n]*', '', src)
    src = re.sub(r'/\*.*?\*/', '', src, flags=re.S)
    src = re.sub(r'"(\\.|[^"\\])*"', '""', src)
    src = re.sub(r"'(\\.|[^'\\])*'", "''", src)
    return src
def count(path, verbose):
    src = strip(open(path, encoding='utf-8').read())
    depth = 0; stack = []; total = 0; body_lines = 0
    for ln, line in enumerate(src.split('\n'), 1):
        in_fn = any(k == 'fn' for k in stack)
        if in_fn and line.strip(): body_lines += 1
        if in_fn and not re.match(r'\s*(static\s+)?constexpr\b|\s*(static\s+)?const\s+\w+\s+k[A-Z]', line):
            for m in num.finditer(line):
                v = m.group(1)
                try:
                    f = float(v)
                except ValueError:
                    continue
                if f in (0.0, 1.0) or (not STRICT and f in (2.0, 0.5)): continue
                total += 1
                if verbose: print(f'{path}:{ln}: {v}   {line.strip()[:100]}')
        # update brace stack
        for i, ch in enumerate(line):
            if ch == '{':
                before = line[:i]
                if re.search(r'\bnamespace\b[^;]*$', before) or re.search(r'\b(struct|class|enum)\b[^;()]*$', before) and not in_fn:
                    stack.append('ns')
                elif any(k=='fn' for k in stack):
                    stack.append('blk')
                elif re.search(r'=\s*$', before) or re.search(r'\]\s*=?\s*$', before):
                    stack.append('init')
                else:
                    stack.append('fn')
            elif ch == '}':
                if stack: stack.pop()
    return total, body_lines
tot = 0; lines = 0
verbose = '-v' in sys.argv
STRICT = '--strict' in sys.argv
files = [a for a in sys.argv[1:] if a not in ('-v', '--strict')]
for p in files:
    t, b = count(p, verbose)
    tot += t; lines += b
    if not verbose: print(f'{t:5d} {b:6d} {p}')
print(f'{tot:5d} {lines:6d} TOTAL')
