#!/usr/bin/env bash
# Runs a command while every DNS lookup hangs, to see what a slow network costs: a nameserver on
# 127.0.0.1 takes the queries and never answers, and the command sees it through a private mount
# of /etc/resolv.conf (a lookup then waits 5 × 30 s). Needs root, for port 53 and the mount.
#   tools/silent-dns.sh build/release/bench/riddlet_bench --benchmark_filter=FastLevelChanges
set -euo pipefail
[ "$#" -gt 0 ] || { echo "usage: tools/silent-dns.sh COMMAND [ARG...]" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "silent-dns: needs root (port 53 and a mount namespace)" >&2; exit 2; }
conf=$(mktemp)
printf 'nameserver 127.0.0.1\noptions timeout:30 attempts:5\n' >"$conf"
node -e "require('dgram').createSocket('udp4').bind(53, '127.0.0.1', () => console.log('bound'))" \
  >"$conf.bound" &
listener=$!
trap 'kill $listener 2>/dev/null; rm -f "$conf" "$conf.bound"' EXIT
for _ in $(seq 100); do grep -q bound "$conf.bound" && break; sleep 0.05; done
grep -q bound "$conf.bound" || { echo "silent-dns: cannot listen on 127.0.0.1:53" >&2; exit 1; }
unshare -m sh -c 'mount --bind "$0" /etc/resolv.conf && exec "$@"' "$conf" "$@"
