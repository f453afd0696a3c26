#!/usr/bin/env bash
# Usage: release-wine.sh SOURCE_DIR BUILD_DIR
# tools/release with a throw-away CA and code-signing certificate: the signed program verifies
# against that CA and nothing else, passes the static checks, and still patches a game under
# Wine; one changed byte breaks the signature; without its signature it is the unsigned release
# byte for byte; a wrong or missing password leaves no release behind.
set -euo pipefail
source=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
. "$build/wine/env"
wine=/usr/lib/wine/wine64

work=$(mktemp -d /tmp/quillbax-release-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0 passed=0
check() {  # check NAME COMMAND...
  local name=$1; shift
  if "$@" >"$work/check.log" 2>&1; then
    echo "ok: $name"; passed=$((passed + 1))
  else
    echo "FAILED: $name"; sed 's/^/  /' "$work/check.log"; failures=$((failures + 1))
  fi
}
fails() { ! "$@"; }

# A CA of our own, and a code-signing certificate it issued, in a PKCS#12 file with a password.
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -x509 -newkey rsa:2048 -nodes -keyout other-ca.key -out other-ca.pem -days 2 \
  -subj "/CN=Another CA" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr \
  -subj "/CN=Quillbax Test Publisher" 2>/dev/null
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' >ext
openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out signer.pem -days 2 \
  -extfile ext 2>/dev/null
openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem -out signer.p12 \
  -passout pass:'a pass phrase'

release() { "$source/tools/release" "$@" >>"$work/release.log" 2>&1; }

check "unsigned release: program and checksum" release --out unsigned
check "unsigned release: checksum matches" sh -c 'cd unsigned && sha256sum -c SHA256SUMS'
check "signed release" env QUILLBAX_SIGN_PASSWORD='a pass phrase' \
  "$source/tools/release" --sign signer.p12 --ca ca.pem --out signed
check "signed release: checksum matches" sh -c 'cd signed && sha256sum -c SHA256SUMS'
check "signed release: signature verifies against its CA" \
  osslsigncode verify -CAfile ca.pem -in signed/quillbax_ptch.exe
check "signed release: does not verify against another CA" \
  fails osslsigncode verify -CAfile other-ca.pem -in signed/quillbax_ptch.exe
check "signed release: passes the static checks" \
  python3 "$source/test/check_product.py" signed/quillbax_ptch.exe

cp signed/quillbax_ptch.exe changed.exe
printf 'Q' | dd of=changed.exe bs=1 seek=1100 conv=notrunc status=none
check "one changed byte: signature fails" fails osslsigncode verify -CAfile ca.pem -in changed.exe

check "signature removed: the unsigned release byte for byte" \
  sh -c 'osslsigncode remove-signature -in signed/quillbax_ptch.exe -out removed.exe &&
         cmp removed.exe unsigned/quillbax_ptch.exe'

check "wrong password: refused" \
  fails env QUILLBAX_SIGN_PASSWORD=wrong "$source/tools/release" --sign signer.p12 --ca ca.pem --out signed
check "wrong password: no release left" sh -c '[ -z "$(ls -A signed)" ]'
release --out signed
check "no password: refused" \
  fails env -u QUILLBAX_SIGN_PASSWORD "$source/tools/release" --sign signer.p12 --ca ca.pem --out signed
check "no password: no release left" sh -c '[ -z "$(ls -A signed)" ]'
check "missing certificate: refused" \
  fails env QUILLBAX_SIGN_PASSWORD=x "$source/tools/release" --sign missing.p12 --out signed
check "signed by a certificate from another CA: refused" \
  fails env QUILLBAX_SIGN_PASSWORD='a pass phrase' "$source/tools/release" --sign signer.p12 \
  --ca other-ca.pem --out signed
check "not verified: no release left" sh -c '[ -z "$(ls -A signed)" ]'

# The signed program, run as a player runs it, patches a stand-in game.
QUILLBAX_SIGN_PASSWORD='a pass phrase' release --sign signer.p12 --ca ca.pem --out signed
game=$WINEPREFIX/drive_c/release-test/quillbax.exe
mkdir -p "$(dirname "$game")"
head -c 1300000 /dev/zero | tr '\0' '\220' >"$game"
printf MZ | dd of="$game" conv=notrunc status=none
"$wine" reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\quillbax.exe' /ve \
  /d 'C:\release-test\quillbax.exe' /f >/dev/null 2>&1
out=$("$wine" "$build/dialog_probe.exe" "$("$wine" winepath -w "$work/signed/quillbax_ptch.exe" 2>/dev/null)" \
  2>/dev/null | tr -d '\r' | cut -f1,2)
"$wine" reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\quillbax.exe' /f >/dev/null 2>&1
check "signed program under Wine: success dialog" test "$out" = "dialog	Information
exit	0"
check "signed program under Wine: patched" \
  test "$(dd if="$game" bs=1 skip=1206701 count=9 status=none)" = ":/QUILL/M"
rm -rf "$(dirname "$game")"

echo "$passed passed, $failures failed"
[ "$failures" = 0 ]
