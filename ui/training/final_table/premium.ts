// The risk premium on the range grid: per class, how much more (green) or
// less (red) ICM plays the hand than the chip solution of the same tree.
// Every final-table view that draws a range uses the dark rule below, so a
// class that hardly reaches the spot looks the same everywhere.
import { t } from '../../app/i18n';
import { pct } from '../../app/format';
import type { LegendEntry } from '../../shared/range_grid/actions';
import { CLASS_NAMES } from '../../shared/range_grid/grid_model';

// Reach under which a class is drawn dark (#0F1417, name in #3A4650).
export const FINAL_TABLE_REACH_FLOOR = 0.005;
// |ICM play share − chip play share| under this reads as the same play.
export const SAME_PLAY = 0.03;
export const SAME_COLOUR = '#1A2228';
const TIGHTER_RGB = '214, 96, 86';
const LOOSER_RGB = '79, 164, 107';

// d = ICM play share − chip play share of a class (play = not fold).
export function premiumColour(d: number): string {
  const m = Math.abs(d);
  if (!(m >= SAME_PLAY)) return SAME_COLOUR;
  const alpha = 0.25 + 0.75 * Math.min(1, m);
  return `rgba(${d < 0 ? TIGHTER_RGB : LOOSER_RGB}, ${+alpha.toFixed(4)})`;
}

// Per class, the share of the hand that does not fold, from a node's strategy
// stored action-major (action a of class c at a × 169 + c); `fold` is the
// fold's action index, or −1 when the node has none (everything plays).
export function playShares(strat: ArrayLike<number>, fold: number): number[] {
  return Array.from({ length: 169 }, (_, c) => (fold < 0 ? 1 : Math.max(0, 1 - (strat[fold * 169 + c] ?? 0))));
}

export interface PremiumCells {
  backgrounds: string[];
  titles: string[];
}

// What the shared grid draws for the risk premium; the dark classes come from
// the grid itself (its `reach` with FINAL_TABLE_REACH_FLOOR).
export function premiumCells(icmPlay: readonly number[], chipPlay: readonly number[]): PremiumCells {
  const backgrounds: string[] = [];
  const titles: string[] = [];
  for (let c = 0; c < 169; c++) {
    const d = icmPlay[c] - chipPlay[c];
    backgrounds.push(premiumColour(d));
    const points = Math.round(d * 100);
    const gap = points === 0 ? '' : ` (${points > 0 ? '+' : '−'}${Math.abs(points)} pts)`;
    titles.push(
      t(
        `${CLASS_NAMES[c]} : jouée ${pct(icmPlay[c])} en ICM, ${pct(chipPlay[c])} en jetons${gap}`,
        `${CLASS_NAMES[c]}: played ${pct(icmPlay[c])} under ICM, ${pct(chipPlay[c])} in chips${gap}`,
      ),
    );
  }
  return { backgrounds, titles };
}

// The legend of the risk premium; the practice leaves out "same".
export function premiumLegend(withSame: boolean): LegendEntry[] {
  const out: LegendEntry[] = [
    { colour: `rgb(${TIGHTER_RGB})`, label: t('ICM plus serré', 'ICM tighter') },
    { colour: `rgb(${LOOSER_RGB})`, label: t('ICM plus large', 'ICM looser') },
  ];
  if (withSame) out.push({ colour: SAME_COLOUR, label: t('même chose', 'same') });
  return out;
}
