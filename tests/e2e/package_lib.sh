# Shared by the package tests: builds the .deb from the build directory of
# the program under test into a directory of the test's own, so that tests
# running at the same time never share CPack's staging tree.
#
#   source "$(dirname "$0")/package_lib.sh"
#   deb=$(package_build "$build_dir" "$out_dir")   # fails the test on error

package_build() {
  local build_dir=$1 out_dir=$2
  [[ -f $build_dir/CPackConfig.cmake ]] || { echo "FAIL: no CPackConfig.cmake in $build_dir" >&2; return 1; }
  if ! cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$out_dir" >"$out_dir/cpack.log" 2>&1; then
    cat "$out_dir/cpack.log" >&2
    echo "FAIL: cpack" >&2
    return 1
  fi
  local debs=("$out_dir"/debtrix_*.deb)
  [[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || { echo "FAIL: cpack wrote no single debtrix_*.deb" >&2; return 1; }
  echo "${debs[0]}"
}
