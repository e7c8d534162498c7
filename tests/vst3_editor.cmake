# The editor of Tessork.vst3 in a real window (filled in by the VST3 editor suites).
