#!/usr/bin/env bash
# Every type the core's headers define at namespace level has a name no other header of the core
# gives a type: two definitions of one name in namespace q5 break the one-definition rule, and
# the linker then keeps one type's inline members for both (a crash only some builds show).
#
#   unique-type-names.sh CORE_DIR
set -uo pipefail
core_dir=$1
twice=$(grep -rhoE '^(struct|class|enum class) [A-Za-z_][A-Za-z0-9_]* *(final *)?(\{|:)' \
          --include='*.h' "$core_dir" |
        sed -E 's/^(struct|class|enum class) ([A-Za-z0-9_]+).*/\2/' | sort | uniq -d)
if [[ -n $twice ]]; then
  for name in $twice; do
    echo "FAIL: $name is defined by more than one header of the core:"
    grep -rlE "^(struct|class|enum class) $name\b *(final *)?(\{|:)" --include='*.h' "$core_dir"
  done
  exit 1
fi
echo "each type name of the core's headers is defined once"
