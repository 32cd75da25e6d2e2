// The shipped page has no test fixtures; the e2e build maps "@fixtures" to
// e2e/fixture_tournament.ts instead (vite.config.ts).
export {};
