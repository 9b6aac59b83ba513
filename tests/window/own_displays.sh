#!/bin/sh
# Runs a command with X displays of its own: in a network namespace of its own (X's abstract
# sockets) with a /tmp/.X11-unix of its own, so that no other program's Xvfb on the machine can
# take, share or remove the display its Xvfb chose. Where namespaces are not allowed, it runs
# the command as it is.
if unshare -rmn true 2>/dev/null; then
  exec unshare -rmn sh -c 'mount -t tmpfs tmpfs /tmp/.X11-unix && exec "$@"' own_displays "$@"
fi
exec "$@"
