#!/usr/bin/env bash
# The layer check on a tree of four files: it must name the one include that goes up a layer and
# the one between peers the table does not allow, and pass once both are gone.
set -euo pipefail
checker="$(cd "$(dirname "$0")" && pwd)/check-layers.py"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/low" "$tree/src/high" "$tree/src/peer"
cat > "$tree/README.md" <<'TABLE'
<!-- layers -->
| layer | folders | may include within the layer |
|---|---|---|
| 2 | `src/high`, `src/peer` | `src/peer` -> `src/high` |
| 1 | `src/low` | |
<!-- /layers -->
TABLE
printf '#include "high.h"\n#include <vector>\n' > "$tree/src/low/low.cpp"
printf '#include "low.h"\n#include "peer.h"\n' > "$tree/src/high/high.h"
printf '#include "high.h"\n' > "$tree/src/peer/peer.h"
touch "$tree/src/low/low.h"
if out=$(python3 "$checker" "$tree"); then
  echo "the check passed a tree with an upward include"; exit 1
fi
echo "$out"
grep -q 'src/low/low.cpp:1: src/low (layer 1) includes "high.h" of src/high (layer 2)' <<<"$out"
grep -q 'src/high/high.h:2: src/high (layer 2) includes "peer.h" of src/peer (layer 2)' <<<"$out"
[ "$(wc -l <<<"$out")" -eq 2 ]
printf '#include <vector>\n' > "$tree/src/low/low.cpp"
printf '#include "low.h"\n' > "$tree/src/high/high.h"
python3 "$checker" "$tree"
