// Records that cross the core boundary, mirroring the C++ results field for field.

export interface EvalResult {
  value: number; // category × 2^20 + five 4-bit rank fields
  hex: string;
  category: string; // "HIGH" .. "STRAIGHT_FLUSH"
  english: string;
  fr: string;
  en: string;
}

export interface BenchEvalResult {
  randomHands: number;
  randomSeconds: number;
  randomHandsPerSecond: number;
  enumerationHands?: number;
  enumerationSeconds?: number;
  enumerationHandsPerSecond?: number;
  checksum: number;
}
