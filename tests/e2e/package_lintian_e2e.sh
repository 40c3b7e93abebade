#!/usr/bin/env bash
# The .deb as Debian's checker sees it: no lintian error. Also what lintian
# cannot know: the files that must be in it, dependencies computed from the
# binary, the recommendation of lp's package, the manual page byte for byte,
# and the changelog's version matching the package's.
set -euo pipefail
program=$1
build_dir=$(dirname "$program")
source_dir=${DEBTRIX_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
source "$(dirname "$0")/package_lib.sh"

for tool in lintian dpkg-deb dpkg-shlibdeps dpkg-parsechangelog file cpack; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (apt-get install lintian dpkg-dev file)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
deb=$(package_build "$build_dir" "$work")

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == debtrix ]] || fail "Package is $(field Package)"
[[ $(field Version) == "$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Version)" ]] ||
  fail "Version $(field Version) is not the changelog's latest"
[[ $(field Depends) == *libncursesw6* && $(field Depends) == *libc6* ]] ||
  fail "Depends not computed from the binary: '$(field Depends)'"
[[ $(field Recommends) == cups-client ]] || fail "Recommends is '$(field Recommends)'"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for path in ./usr/bin/debtrix ./usr/share/man/man1/debtrix.1.gz \
  ./usr/share/bash-completion/completions/debtrix ./usr/share/doc/debtrix/copyright \
  ./usr/share/doc/debtrix/changelog.gz ./usr/share/doc/debtrix/README.md; do
  grep -qxF "$path" <<<"$contents" || fail "$path is not in the package"
done
grep -q '^\./usr/local' <<<"$contents" && fail "files under /usr/local"
grep -qxF ./usr/share/man/man1/debtrix.1 <<<"$contents" && fail "an uncompressed manual page"

dpkg-deb --extract "$deb" "$work/tree"
cmp -s <(gzip -dc "$work/tree/usr/share/man/man1/debtrix.1.gz") "$source_dir/man/debtrix.1" ||
  fail "the packaged manual page is not man/debtrix.1"
cmp -s "$work/tree/usr/share/bash-completion/completions/debtrix" "$source_dir/packaging/debtrix.bash-completion" ||
  fail "the packaged completion is not packaging/debtrix.bash-completion"
"$work/tree/usr/bin/debtrix" --version | grep -qxF "debtrix $(field Version)" ||
  fail "the packaged program's --version is not the package's version"

# lintian: every tag shown; an error fails the test.
status=0
lintian --display-info "$deb" >"$work/lintian.log" 2>&1 || status=$?
sed 's/^/lintian: /' "$work/lintian.log"
grep -q '^E: ' "$work/lintian.log" && fail "lintian reports errors"
((status == 0)) || fail "lintian exit status $status"

((failures == 0)) || exit 1
echo "PASS: package_lintian_e2e"
