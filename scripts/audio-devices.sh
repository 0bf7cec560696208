#!/usr/bin/env bash
# Starts a headless PulseAudio server with a null sink as the default output and a
# virtual source on the sink's monitor as the default input, so that what the
# tests play comes back as the microphone. Safe to run again: a running server
# and loaded modules are kept.
set -uo pipefail

if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
  echo "audio-devices: pulseaudio or pactl missing; the real audio round trip will be skipped." >&2
  exit 0
fi

if ! pactl info >/dev/null 2>&1; then
  # As root the per-user server still works (it only warns); --system would need
  # a system-wide set-up and refuses clients outside the audio group.
  pulseaudio --daemonize=yes --exit-idle-time=-1 --system=false -n \
    --load=module-native-protocol-unix --log-target=stderr 2>/dev/null ||
    pulseaudio --start --exit-idle-time=-1 2>/dev/null || true
  for _ in $(seq 1 50); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
fi
if ! pactl info >/dev/null 2>&1; then
  echo "audio-devices: the PulseAudio server did not start; the real audio round trip will be skipped." >&2
  exit 0
fi

modules=$(pactl list short modules)
grep -q "sink_name=tesmoli_sink" <<<"$modules" ||
  pactl load-module module-null-sink sink_name=tesmoli_sink >/dev/null
grep -q "source_name=tesmoli_mic" <<<"$modules" ||
  pactl load-module module-virtual-source source_name=tesmoli_mic master=tesmoli_sink.monitor >/dev/null
pactl set-default-sink tesmoli_sink
pactl set-default-source tesmoli_mic
echo "audio-devices: default sink tesmoli_sink, default source tesmoli_mic"
