# Sourced by shell tests. A test that cannot run here (no X server, no GL context) calls
# skip_or_fail with the reason: it exits 77 (ctest's skip), or 1 with CI=true, where the install
# step provides everything and a skip would hide a fault. tests/support/must_run.h applies the
# same rule to the C++ tests.
skip_or_fail() {
  echo "SKIPPED: $1"
  if [[ "${CI:-}" == true ]]; then echo "FAILED: CI=true, where this test must run"; exit 1; fi
  exit 77
}
