#!/usr/bin/env bash
# Usage: release-wine.sh SOURCE_DIR BUILD_DIR
# tools/release with a throw-away CA, code-signing certificate and time stamp authority: the
# signed program verifies against that CA and nothing else, passes the static checks, and still
# patches a game under Wine; one changed byte breaks the signature; without its signature it is
# the unsigned release byte for byte; the password reaches no program the script starts; a
# wrong or missing password, or any other mistake, leaves the previous release as it was.
# With a throw-away OpenPGP key made the release key (tools/release-key, in a clone): the
# players' check with gpgv, in an empty GNUPGHOME, takes the signed SHA256SUMS and refuses it
# changed or checked with another key; SHA256SUMS is the same signed or not; the passphrase
# reaches no program the script starts, and a wrong one leaves the previous release as it was.
# Both Linux files: static, for their machines, the same bytes from every build.
# The release is built twice: once unsigned, and once for every signed release (tools/release
# --builds), the two builds' Linux programs compared.
set -euo pipefail
source=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
. "$build/wine/env"
wine=/usr/lib/wine/wine64

work=$(mktemp -d /tmp/quillbax-release-test.XXXXXX)
# The releaser's OpenPGP keyring, of this test alone; its gpg-agent is ended with it.
export GNUPGHOME=$work/gnupg
mkdir -m 700 "$GNUPGHOME"
end_agent() { gpgconf --kill gpg-agent 2>/dev/null || true; }
trap 'end_agent; rm -rf "$work"' EXIT
cd "$work"
. "$source/test/checks.sh"
# Refused with nothing built: what can be checked before the build is.
refused_before_build() {
  local out
  if out=$("$@" 2>&1); then return 1; fi
  echo "$out"
  ! grep -q '^release: building' <<<"$out"
}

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
# The same, in the older format (RC2-40 and 3DES) that older OpenSSL and many Windows certificate
# exports write.
openssl pkcs12 -export -legacy -inkey signer.key -in signer.pem -certfile ca.pem \
  -out signer-legacy.p12 -passout pass:'a pass phrase'

# A time stamp authority of its own, certified by another CA, on this machine.
openssl req -x509 -newkey rsa:2048 -nodes -keyout tsa-ca.key -out tsa-ca.pem -days 2 \
  -subj "/CN=Test TSA CA" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout tsa.key -out tsa.csr -subj "/CN=Test TSA" 2>/dev/null
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=critical,timeStamping\n' \
  >tsa-ext
openssl x509 -req -in tsa.csr -CA tsa-ca.pem -CAkey tsa-ca.key -CAcreateserial -out tsa.pem -days 2 \
  -extfile tsa-ext 2>/dev/null
echo 01 >tsa-serial
cat >tsa.cnf <<CNF
[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
serial = $work/tsa-serial
signer_cert = $work/tsa.pem
certs = $work/tsa-ca.pem
signer_key = $work/tsa.key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
CNF
python3 "$source/test/tsa_server.py" "$work/tsa-port" tsa.cnf &
tsa_pid=$!
trap 'kill $tsa_pid 2>/dev/null || true; end_agent; rm -rf "$work"' EXIT
for _ in $(seq 600); do [ -f "$work/tsa-port" ] && break; sleep 0.05; done
[ -f "$work/tsa-port" ] || { echo "FAILED: the local time stamp authority did not start in 30 s"; exit 1; }
tsa_url=http://127.0.0.1:$(cat "$work/tsa-port")/

release() { "$source/tools/release" "$@" >>"$work/release.log" 2>&1; }
same_release() {  # same_release DIR COPY: DIR still holds exactly what COPY holds
  diff -r "$1" "$2"
}

check "unsigned release: program and checksum" release --out unsigned
check "unsigned release: checksum matches" sh -c 'cd unsigned && sha256sum -c SHA256SUMS'
check "unsigned release: names the commit it was built from" \
  test "$(cat unsigned/COMMIT)" = "$(git -C "$source" rev-parse HEAD)"
check "unsigned release: nothing else" test "$(LC_ALL=C ls -A unsigned | tr '\n' ' ')" = \
  "COMMIT SHA256SUMS quillbax_ptch quillbax_ptch-aarch64 quillbax_ptch.exe "
check "the Linux program: listed in the checksums" grep -q '  quillbax_ptch$' unsigned/SHA256SUMS
check "the Linux program: one static x86-64 file" \
  sh -c 'file unsigned/quillbax_ptch | grep -q "ELF 64-bit.*x86-64.*statically linked"'
check "the Linux program: runs" sh -c 'unsigned/quillbax_ptch --version | grep -q "^quillbax_ptch "'
check "the Linux program: on Debian 11, in a chroot, it patches a stand-in game" \
  "$source/test/old-debian.sh" unsigned/quillbax_ptch "$work/old-debian"
check "the aarch64 Linux program: listed in the checksums" \
  grep -q '  quillbax_ptch-aarch64$' unsigned/SHA256SUMS
check "the aarch64 Linux program: static, runs through QEMU, aligned for 64 KiB pages" \
  "$source/test/linux-release-file.sh" unsigned/quillbax_ptch-aarch64 aarch64
check "the aarch64 Linux program: on Debian 11, in a chroot, it patches a stand-in game" \
  "$source/test/old-debian.sh" unsigned/quillbax_ptch-aarch64 "$work/old-debian-aarch64"

# Every program the release starts, and so everything those start, is seen through a wrapper
# that records its arguments and its environment: the password is in none of them.
mkdir spy
for tool in git tar cmake osslsigncode openssl python3 sha256sum cp stat mktemp gpg gpgv \
            gpg-connect-agent; do
  printf '#!/bin/sh\nprintf "%%s\\n" "$0" "$@" >>"%s/spy.log"\nenv >>"%s/spy.log"\nPATH="%s" exec %s "$@"\n' \
    "$work" "$work" "$PATH" "$tool" >"spy/$tool"
  chmod +x "spy/$tool"
done
# The first release into the kept builds: this one builds, and the spies see that too.
builds=$work/builds
check "signed release" env PATH="$work/spy:$PATH" QUILLBAX_SIGN_PASSWORD='a pass phrase' \
  "$source/tools/release" --sign signer.p12 --ca ca.pem --out signed --builds "$builds"
check "the programs it started were seen" grep -q '^PATH=' spy.log
check "no program it started saw the password" fails grep -q 'a pass phrase' spy.log
check "signed release: checksum matches" sh -c 'cd signed && sha256sum -c SHA256SUMS'
check "the Linux program: the same bytes from another build, elsewhere and later" \
  cmp unsigned/quillbax_ptch signed/quillbax_ptch
check "the aarch64 Linux program: the same bytes from another build, elsewhere and later" \
  cmp unsigned/quillbax_ptch-aarch64 signed/quillbax_ptch-aarch64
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

check "older PKCS#12 format: the file needs OpenSSL's legacy algorithms" \
  fails openssl pkcs12 -in signer-legacy.p12 -passin pass:'a pass phrase' -nokeys -out /dev/null
# from_kept_build COMMAND...: COMMAND, a release with --builds, published the build kept there
# without building again.
from_kept_build() {
  local out
  out=$("$@" 2>&1) || { echo "$out"; return 1; }
  echo "$out"
  grep -q '^release: the build of .* made before in ' <<<"$out" &&
    ! grep -q '^release: building' <<<"$out"
}
check "older PKCS#12 format: signed release, from the kept build" from_kept_build \
  env QUILLBAX_SIGN_PASSWORD='a pass phrase' "$source/tools/release" --sign signer-legacy.p12 \
  --ca ca.pem --out older-format --builds "$builds"
check "older PKCS#12 format: signature verifies against its CA" \
  osslsigncode verify -CAfile ca.pem -in older-format/quillbax_ptch.exe
check "older PKCS#12 format: the unsigned release without its signature" \
  sh -c 'osslsigncode remove-signature -in older-format/quillbax_ptch.exe -out removed3.exe &&
         cmp removed3.exe unsigned/quillbax_ptch.exe'

# Mistakes leave the previous release as it was.
cp -r signed kept
: >empty.p12
head -c 300 signer.p12 >truncated.p12
# refused_saying PATTERN PASSWORD CERT: refused before building, with the reason (matching
# PATTERN: OpenSSL's own where it gives one) and without blaming the password unless OpenSSL does.
refused_saying() {
  local out
  out=$(refused_before_build env QUILLBAX_SIGN_PASSWORD="$2" "$source/tools/release" \
          --sign "$3" --ca ca.pem --out signed) || { echo "$out"; return 1; }
  echo "$out"
  grep -q "$1" <<<"$out" || return 1
  grep -q 'invalid password' <<<"$out" || ! grep -qi 'password' <<<"$out"
}
while IFS='|' read -r name pattern pass file; do
  check "$name: refused before building, saying why" refused_saying "$pattern" "$pass" "$file"
done <<'CASES'
wrong password|Mac verify error: invalid password|wrong|signer.p12
wrong password, older format|Mac verify error: invalid password|wrong|signer-legacy.p12
a certificate, not a PKCS#12 file|asn1 encoding routines|a pass phrase|signer.pem
a cut-off PKCS#12 file|asn1 encoding routines|a pass phrase|truncated.p12
an empty file|empty.p12 is empty|a pass phrase|empty.p12
CASES
check "wrong password: refused before building" refused_before_build \
  env QUILLBAX_SIGN_PASSWORD=wrong "$source/tools/release" --sign signer.p12 --ca ca.pem --out signed
check "wrong password: the previous release is kept" same_release signed kept
check "no password: refused" \
  fails env -u QUILLBAX_SIGN_PASSWORD "$source/tools/release" --sign signer.p12 --ca ca.pem --out signed
check "missing certificate: refused" \
  fails env QUILLBAX_SIGN_PASSWORD=x "$source/tools/release" --sign missing.p12 --out signed
check "mistyped option: refused" fails "$source/tools/release" --sing signer.p12 --out signed
check "signed by a certificate from another CA: refused before building" refused_before_build \
  env QUILLBAX_SIGN_PASSWORD='a pass phrase' "$source/tools/release" --sign signer.p12 \
  --ca other-ca.pem --out signed
check "after all of them: the previous release is kept" same_release signed kept
check "nothing left beside it" test "$(ls -d signed* | tr '\n' ' ')" = "signed "
mkdir notes
echo "keep me" >notes/notes.txt
check "a folder holding other files: refused" fails "$source/tools/release" --out notes
check "a folder holding other files: left alone" test "$(ls -A notes)" = notes.txt

# --- The signed checksums -------------------------------------------------------------------

# A throw-away release key with a passphrase, and another key; the release key made the
# releases' key in a clone of the source, as a releaser makes it (tools/release-key, committed).
new_key() {  # new_key NAME PASSPHRASE: prints the fingerprint of a new signing key
  gpg --batch --pinentry-mode loopback --passphrase-fd 3 --quick-gen-key \
    "$1 <$1@test.invalid>" ed25519 sign 2d 3< <(printf '%s' "$2") >/dev/null 2>&1
  gpg --batch --with-colons --list-keys "$1@test.invalid" | awk -F: '$1 == "fpr" { print $10; exit }'
}
release_key=$(new_key release 'a gpg phrase')
other_key=$(new_key other 'a gpg phrase')
clone=$work/clone
git clone -q --no-checkout "$source" "$clone"
git -C "$clone" checkout -q --detach "$(git -C "$source" rev-parse HEAD)"
check "release key: written by tools/release-key" "$clone/tools/release-key" "$release_key"
check "release key: the keyring holds it alone" sh -c \
  'gpg --batch --with-colons --show-keys "$1" | awk -F: "\$1 == \"pub\" { n++ } \$1 == \"fpr\" { f = f \$10 \" \" } END { exit !(n == 1 && index(f, \"$2\")) }"' \
  sh "$clone/quillbax-release.gpg" "$release_key"
for readme in README.md README.ru.md; do
  check "release key: $readme names it" grep -q "^[^<]*\`$release_key\`" "$clone/$readme"
done
git -C "$clone" add quillbax-release.gpg README.md README.ru.md
git -C "$clone" -c user.name=Releaser -c user.email=releaser@test.invalid commit -qm "Release key"
gpg_release() {  # gpg_release PASSPHRASE ARGUMENTS...: the clone's tools/release
  local pass=$1
  shift
  env QUILLBAX_GPG_PASSPHRASE="$pass" "$clone/tools/release" --builds "$builds" "$@"
}
: >spy.log
check "signed checksums: release" env PATH="$work/spy:$PATH" \
  QUILLBAX_GPG_PASSPHRASE='a gpg phrase' "$clone/tools/release" --gpg-key "$release_key" \
  --out gpg-signed --builds "$builds"
check "signed checksums: the programs it started were seen" grep -qx "$work/spy/gpg" spy.log
check "signed checksums: no program it started saw the passphrase" \
  fails grep -q 'a gpg phrase' spy.log
check "signed checksums: SHA256SUMS the same as without signing" \
  cmp unsigned/SHA256SUMS gpg-signed/SHA256SUMS
check "signed checksums: the aarch64 Linux program the same bytes again" \
  cmp unsigned/quillbax_ptch-aarch64 gpg-signed/quillbax_ptch-aarch64
check "signed checksums: an ASCII-armoured detached signature" \
  grep -qx -- '-----BEGIN PGP SIGNATURE-----' gpg-signed/SHA256SUMS.asc

# players_check DIR KEYRING: the READMEs' command, in DIR beside KEYRING, as a player runs it:
# gpgv with a GNUPGHOME of its own, empty.
players_check() {
  local home
  home=$(mktemp -d "$work/player.XXXXXX")
  mkdir "$home/gnupg"
  cp -r "$1/." "$home/"
  cp "$2" "$home/quillbax-release.gpg"
  (cd "$home" && GNUPGHOME=$home/gnupg LC_ALL=C sh -c \
    'gpgv --keyring ./quillbax-release.gpg SHA256SUMS.asc SHA256SUMS && sha256sum -c --ignore-missing SHA256SUMS')
}
good_signature() {
  local out
  out=$(players_check gpg-signed "$clone/quillbax-release.gpg" 2>&1) || { echo "$out"; return 1; }
  echo "$out"
  grep -q '^gpgv: Good signature from "release <release@test.invalid>"' <<<"$out" &&
    grep -q "using EDDSA key $release_key\$" <<<"$out" &&
    [ "$(grep -c ': OK$' <<<"$out")" = 3 ]
}
check "players' check: good signature by the release key, every file OK" good_signature
cp -r gpg-signed changed-sums
printf 'Q' | dd of=changed-sums/SHA256SUMS bs=1 seek=10 conv=notrunc status=none
# refused_by_gpgv DIR KEYRING REASON: the players' check fails at gpgv, which gives REASON.
refused_by_gpgv() {
  local out
  if out=$(players_check "$1" "$2" 2>&1); then echo "$out"; return 1; fi
  echo "$out"
  grep -qF "gpgv: $3" <<<"$out" && ! grep -q 'Good signature' <<<"$out" && ! grep -q ': OK$' <<<"$out"
}
check "players' check: one changed byte of SHA256SUMS, refused" \
  refused_by_gpgv changed-sums "$clone/quillbax-release.gpg" 'BAD signature from "release'
gpg --batch --export "$other_key" >other.gpg
check "players' check: with another key's keyring, refused" \
  refused_by_gpgv gpg-signed other.gpg "Can't check signature: No public key"

cp -r gpg-signed gpg-kept
check "wrong passphrase: refused before building" \
  refused_before_build gpg_release 'wrong' --gpg-key "$release_key" --out gpg-signed
check "no passphrase: refused before building" refused_before_build \
  env -u QUILLBAX_GPG_PASSPHRASE "$clone/tools/release" --gpg-key "$release_key" --out gpg-signed
check "a key the release's keyring and READMEs do not name: refused before building" \
  refused_before_build gpg_release 'a gpg phrase' --gpg-key "$other_key" --out gpg-signed
check "a commit without the release key: refused before building" refused_before_build \
  env QUILLBAX_GPG_PASSPHRASE='a gpg phrase' "$source/tools/release" --gpg-key "$release_key" \
  --out gpg-signed
check "a key ID instead of the fingerprint: refused before building" \
  refused_before_build gpg_release 'a gpg phrase' --gpg-key "${release_key: -16}" --out gpg-signed
check "after all of them: the previous release is kept" same_release gpg-signed gpg-kept
check "nothing left beside it" test "$(ls -d gpg-signed* | tr '\n' ' ')" = "gpg-signed "
# A passphrase the agent was given is not kept there: the same wrong one, after a good one.
gpg --batch --pinentry-mode loopback --passphrase-fd 3 --local-user "$release_key!" \
  --detach-sign -o /dev/null unsigned/SHA256SUMS 3< <(printf 'a gpg phrase')
check "wrong passphrase after the agent was given the right one: refused" \
  refused_before_build gpg_release 'wrong' --gpg-key "$release_key" --out gpg-signed

# A time-stamped signature, verified against the signer's CA and the time stamp authority's.
check "time-stamped release" env QUILLBAX_SIGN_PASSWORD='a pass phrase' \
  "$source/tools/release" --sign signer.p12 --ca ca.pem --timestamp "$tsa_url" --out stamped \
  --builds "$builds"
# osslsigncode verifies the time stamp's chain on its own line; a bad one alone does not fail
# the run, so the line is what is checked.
stamp_check() {  # stamp_check TSA_CA ok|failed
  osslsigncode verify -CAfile ca.pem -TSA-CAfile "$1" -in stamped/quillbax_ptch.exe >stamp.log 2>&1 || true
  cat stamp.log
  grep -qx "Timestamp Server Signature verification: $2" stamp.log
}
check "time stamp verifies against its authority's CA" stamp_check tsa-ca.pem ok
check "time stamp does not verify against another CA" stamp_check other-ca.pem failed
check "time-stamped: the unsigned release without its signature" \
  sh -c 'osslsigncode remove-signature -in stamped/quillbax_ptch.exe -out removed2.exe &&
         cmp removed2.exe unsigned/quillbax_ptch.exe'
check "no time stamp to be had: refused" fails env QUILLBAX_SIGN_PASSWORD='a pass phrase' \
  "$source/tools/release" --sign signer.p12 --ca ca.pem --timestamp http://127.0.0.1:9/ --out stamped \
  --builds "$builds"
check "no time stamp to be had: the previous release is kept" \
  sh -c 'cd stamped && sha256sum -c SHA256SUMS'

# The signed program, run as a player runs it, patches a stand-in game.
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

checks_done
