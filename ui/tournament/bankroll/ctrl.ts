// The bankroll card of the Stats tab: the top-up row, the reset that needs a
// second press, and the removal of a tournament from the ledger and from the
// serious results.
import {
  bankrollStats, deposit, keyOfResult, removeTournament, resetBankroll, TOP_UP_AMOUNTS, writeBankroll,
  type Bankroll, type BankrollStats,
} from './ledger';

export const ARM_MS = 4000;

export interface BankrollHost {
  bankroll: Bankroll;
  setBankroll(b: Bankroll): void;
  results: Record<string, unknown>[];
  setResults(list: Record<string, unknown>[]): void;
}

export class BankrollCtrl {
  topUpOpen = false;
  amount: number = 500;
  private resetArmedAt: number | null = null;
  removeArmed: string | null = null; // the key whose "Remove" was pressed once
  private statsOf: Bankroll | null = null;
  private statsCache: BankrollStats | null = null;

  constructor(
    private readonly host: BankrollHost,
    private readonly redraw: () => void,
    private readonly now: () => number = () => Date.now(),
  ) {}

  get bankroll(): Bankroll {
    return this.host.bankroll;
  }

  stats(): BankrollStats {
    if (this.statsOf !== this.host.bankroll) {
      this.statsOf = this.host.bankroll;
      this.statsCache = bankrollStats(this.host.bankroll);
    }
    return this.statsCache!;
  }

  toggleTopUp = (): void => {
    this.topUpOpen = !this.topUpOpen;
    this.resetArmedAt = null;
    this.redraw();
  };

  setAmount = (a: number): void => {
    if ((TOP_UP_AMOUNTS as readonly number[]).includes(a)) this.amount = a;
    this.redraw();
  };

  addFunds = (): void => {
    this.save(deposit(this.host.bankroll, this.amount, this.now()));
  };

  resetArmed(): boolean {
    return this.resetArmedAt !== null && this.now() - this.resetArmedAt <= ARM_MS;
  }

  // The first press arms for 4 s; a second press within them starts over.
  pressReset = (): void => {
    if (!this.resetArmed()) {
      this.resetArmedAt = this.now();
      this.redraw();
      setTimeout(this.redraw, ARM_MS + 50);
      return;
    }
    this.resetArmedAt = null;
    this.save(resetBankroll(this.amount, this.now()));
  };

  // The first press asks "Refund the buy-in?"; the second drops the
  // tournament's two entries and its serious results.
  pressRemove = (key: string): void => {
    if (this.removeArmed !== key) {
      this.removeArmed = key;
      this.redraw();
      return;
    }
    this.removeArmed = null;
    const b = this.host.bankroll;
    const next = removeTournament(b, key);
    if (next) {
      const kept = this.host.results.filter((r) => !(r.serious === true && keyOfResult(r, b) === key));
      if (kept.length !== this.host.results.length) this.host.setResults(kept);
      this.save(next);
    } else this.redraw();
  };

  private save(b: Bankroll): void {
    writeBankroll(b);
    this.host.setBankroll(b);
    this.redraw();
  }
}
