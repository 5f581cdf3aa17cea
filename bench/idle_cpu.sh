#!/usr/bin/env bash
# Runs vumo under Xvfb and reports the CPU it uses over 10 s with nothing happening (a human to
# move), as a share of one core, after giving it 2 s to start. An idle program stays under 1 %.
#   bench/idle_cpu.sh [path/to/vumo] [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
vumo="${1:-$root/build/bin/vumo}"
seconds="${2:-10}"
[ -x "$vumo" ] || { echo "no vumo at $vumo (build first)" >&2; exit 2; }

inner="$(mktemp)"
result="$(mktemp)"
trap 'rm -f "$inner" "$result"' EXIT
# Inside the X server: start vumo, read its user + system clock ticks (the kernel's rusage
# accounting, as getrusage reports it) after the start and again after the idle span.
cat > "$inner" <<INNER
"$vumo" >/dev/null 2>&1 &
pid=\$!
sleep 2
ticks() { awk '{ print \$14 + \$15 }' /proc/\$pid/stat; }
before=\$(ticks)
sleep "$seconds"
after=\$(ticks)
kill \$pid
wait \$pid 2>/dev/null || true
echo "\$before \$after" > "$result"
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$inner"
read -r before after < "$result"
hz="$(getconf CLK_TCK)"
awk -v b="$before" -v a="$after" -v hz="$hz" -v t="$seconds" 'BEGIN {
    cpu = (a - b) / hz;
    printf "vumo idle for %d s: %.2f s CPU = %.2f %% of one core\n", t, cpu, 100 * cpu / t;
    exit (100 * cpu / t < 1.0) ? 0 : 1
}'
