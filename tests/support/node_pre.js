// Run before the engine's tests under node (tests/node_tests.cmake). Node 20 has no `navigator`, where
// SDL's locale query reads the browser's languages: an empty list, as a machine with no preferred
// language, so that only the variables a test sets decide.
if (typeof navigator === 'undefined') globalThis.navigator = { languages: [], language: '' };
