# Every libFuzzer harness for 20 seconds from its committed seeds, with
# AddressSanitizer and UndefinedBehaviorSanitizer: a crash, a sanitizer
# report or a broken invariant fails the stage.
set -euo pipefail
scripts/fuzz 20
