// The ICM and EV drills as the core serves them.
import { trainingCall, type RngState } from '../core';

export interface Step {
  prompt: string;
  unit: '%' | 'BB' | '$' | 'choice';
  answer: number;
  tol: number;
  choices: string[];
  explain: string[];
  onRight?: string;
  onWrong?: string;
  answerText: string;
}

export interface StepGrade {
  answered: boolean;
  right?: boolean;
  verdict?: string;
  detail?: string;
}

export interface Hand {
  cls: number;
  name: string;
  cards: number[];
}

export interface CallSpot {
  risk: number;
  foldStacks: number[];
  winStacks: number[];
  loseStacks: number[];
  fold: number;
  win: number;
  lose: number;
  chipNeed: number;
  icmNeed: number;
  riskPremium: number;
  eq: number;
  callUSD: number;
  busts: boolean;
}

export interface EvDrill {
  variant: 'call' | 'shove';
  stack: number;
  hand: Hand;
  title: string;
  given: string[];
  steps: Step[];
  range: number[];
  rangeLabel: string;
  note: string;
  ev: number;
}

export interface CallDrill {
  kind: 'bubble' | 'final';
  title: string;
  names: string[];
  stacks: number[];
  payouts: number[];
  hand: Hand;
  range: number[];
  rangeLabel: string;
  spot: CallSpot;
  chipCall: boolean;
  icmCall: boolean;
  steps: Step[];
}

export interface BubbleStage {
  label: string;
  names: string[];
  stacks: number[];
  payouts: number[];
  spot: CallSpot;
  call: boolean;
  detail: string;
}

export interface BubbleDrill {
  hand: Hand;
  heroStack: number;
  sbStack: number;
  range: number[];
  rangeLabel: string;
  stages: BubbleStage[];
  summary: string;
}

export interface DealDrill {
  names: string[];
  stacks: number[];
  payouts: number[];
  pool: number;
  lastPaid: number;
  chop: number[];
  icm: number[];
  steps: Step[];
  explain: string[];
}

export interface PremiumRow {
  icmNeed: number;
  premium: number;
  callUSD: number;
  lost: number;
  bestCall: boolean;
  chipCall: boolean;
  right: boolean;
}

type From = { seed: number } | { state: RngState };

export interface IcmApi {
  ev(from: From, variant: 'both' | 'call' | 'shove'): { drill: EvDrill; state: RngState };
  call(from: From): { drill: CallDrill; state: RngState };
  bubble(from: From): { drill: BubbleDrill; state: RngState };
  deal(from: From): { drill: DealDrill; state: RngState };
  grade(step: Step, answer: { text: string } | { choice: number }): StepGrade;
  premiums(spots: { eq: number; chipNeed: number; fold: number; win: number; lose: number; took: string }[]): PremiumRow[];
}

export const coreIcmApi: IcmApi = {
  ev: (from, variant) => trainingCall('icmdrill.ev', { ...from, variant }),
  call: (from) => trainingCall('icmdrill.call', from),
  bubble: (from) => trainingCall('icmdrill.bubble', from),
  deal: (from) => trainingCall('icmdrill.deal', from),
  grade: (step, answer) => trainingCall('icmdrill.grade', { step, ...answer }),
  premiums: (spots) => trainingCall<{ rows: PremiumRow[] }>('icmdrill.premiums', { spots }).rows,
};
