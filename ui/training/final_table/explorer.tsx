// The ICM explorer: a stored configuration chosen by players, "normal" stack
// and profile, its seats and shares, a spot of its tree, the acting seat's
// grid under ICM, in chips or as the risk premium, and the correction of the
// class under the pointer.
import { oneDecimal, pct, pct1, whole } from '../../app/format';
import { t } from '../../app/i18n';
import { RangeGrid, RangeLegend } from '../../shared/range_grid/range_grid';
import type { ExploreResult } from './api';
import { Correction } from './correction';
import type { ExploreGrid, FinalTableCtrl } from './ctrl';
import { freqsOf, gridActions } from './practice';
import { FINAL_TABLE_REACH_FLOOR, playShares, premiumCells, premiumLegend } from './premium';

const PLAYERS = [3, 4, 5, 6];
const DEPTHS = [10, 15, 20, 30];
const GRIDS: { id: ExploreGrid; label: [string, string] }[] = [
  { id: 'icm', label: ['ICM', 'ICM'] },
  { id: 'chip', label: ['Jetons', 'Chips'] },
  { id: 'premium', label: ['Prime de risque', 'Risk premium'] },
];

// "eq", then a big stack on each seat, then a short stack on each seat.
function profileOptions(e: ExploreResult): { id: string; label: string }[] {
  const big = oneDecimal(2 * e.D), short = oneDecimal(e.D / 2);
  return [
    { id: 'eq', label: t('Tapis égaux', 'Equal stacks') },
    ...e.seats.map((s, i) => ({ id: `g${i}`, label: t(`Gros tapis (${big} BB) au ${s.name}`, `Big stack (${big} BB) in the ${s.name}`) })),
    ...e.seats.map((s, i) => ({ id: `c${i}`, label: t(`Petit tapis (${short} BB) au ${s.name}`, `Short stack (${short} BB) in the ${s.name}`) })),
  ];
}

function Choice<T extends string | number>(p: { label: string; options: { id: T; label: string }[]; chosen: T; choose: (id: T) => void }) {
  return (
    <div class="segmented" role="group" aria-label={p.label}>
      <span class="ft-opt-label">{p.label}</span>
      {p.options.map((x) => (
        <button key={x.id} class={p.chosen === x.id ? 'pressed' : ''} aria-pressed={p.chosen === x.id} onClick={() => p.choose(x.id)}>
          {x.label}
        </button>
      ))}
    </div>
  );
}

function Controls({ ctrl, e }: { ctrl: FinalTableCtrl; e: ExploreResult }) {
  return (
    <div class="ft-options ft-explore-controls">
      <Choice label={t('Joueurs', 'Players')} options={PLAYERS.map((n) => ({ id: n, label: String(n) }))} chosen={e.players} choose={(players) => ctrl.setExplore({ players })} />
      <Choice
        label={t('Tapis « normal »', '“Normal” stack')}
        options={DEPTHS.map((d) => ({ id: d, label: `${d} BB` }))}
        chosen={e.D}
        choose={(D) => ctrl.setExplore({ D })}
      />
      <label class="ft-select">
        <span class="ft-opt-label">{t('Profil', 'Profile')}</span>
        <select name="profile" value={e.profile} onChange={(ev) => ctrl.setExplore({ profile: ev.currentTarget.value })}>
          {profileOptions(e).map((o) => (
            <option key={o.id} value={o.id}>
              {o.label}
            </option>
          ))}
        </select>
      </label>
      <Choice label={t('Grille', 'Grid')} options={GRIDS.map((g) => ({ id: g.id, label: t(...g.label) }))} chosen={ctrl.exploreGrid} choose={(g) => ctrl.setExploreGrid(g)} />
    </div>
  );
}

function Grid({ ctrl, e }: { ctrl: FinalTableCtrl; e: ExploreResult }) {
  const s = e.spot!;
  const cls = ctrl.exploreArgs.cls;
  const actions = gridActions(s);
  const strat = ctrl.exploreGrid === 'chip' ? s.chipStrat : s.icmStrat;
  const common = {
    actions,
    freqs: freqsOf(s, strat),
    reach: s.reach,
    reachFloor: FINAL_TABLE_REACH_FLOOR,
    hero: cls,
    cellSize: 26,
    ariaLabel: s.seat,
    onCell: (c: number) => ctrl.selectClass(c),
    onHover: (c: number | null) => c !== null && ctrl.selectClass(c),
  };
  if (ctrl.exploreGrid !== 'premium') return <RangeGrid {...common} />;
  const fold = s.actions.findIndex((a) => a.action === 'fold');
  const cells = premiumCells(playShares(s.icmStrat, fold), playShares(s.chipStrat, fold));
  return (
    <div class="ft-premium">
      <RangeGrid {...common} backgrounds={cells.backgrounds} titles={cells.titles} legend={false} />
      <RangeLegend entries={premiumLegend(true)} />
    </div>
  );
}

export function Explorer({ ctrl }: { ctrl: FinalTableCtrl }) {
  const e = ctrl.explored;
  if (!e) return null;
  const seats = e.seats
    .map((s) => t(`${s.name} ${oneDecimal(s.stack)} BB (${pct1(s.share)} du prize pool)`, `${s.name} ${oneDecimal(s.stack)} BB (${pct1(s.share)} of the prize pool)`))
    .join(' · ');
  const s = e.spot;
  return (
    <div class="ft-explorer">
      <Controls ctrl={ctrl} e={e} />
      <p class="ft-seats">{seats}</p>
      {e.status === 'missing' ? (
        <p class="ft-missing">
          {t(
            `Cette configuration (${e.configText}) n’est pas encore calculée. Rien n’est interpolé : choisis une configuration calculée.`,
            `This configuration (${e.configText}) has not been computed yet. Nothing is interpolated: pick a computed configuration.`,
          )}
        </p>
      ) : e.status === 'loading' || !s ? (
        <p class="muted ft-loading">{t('Chargement de la solution…', 'Loading the solution…')}</p>
      ) : (
        <>
          <label class="ft-select ft-spot">
            <span class="ft-opt-label">Spot</span>
            <select name="spot" value={String(s.node)} onChange={(ev) => ctrl.setSpot(Number(ev.currentTarget.value))}>
              {e.spots.map((x) => (
                <option key={x.node} value={String(x.node)}>
                  {t(`${x.path} (${pct1(x.reach)} des coups)`, `${x.path} (${pct1(x.reach)} of hands)`)}
                </option>
              ))}
            </select>
          </label>
          <div class="ft-explore-body">
            <div class="ft-explore-grid">
              <Grid ctrl={ctrl} e={e} />
            </div>
            <div class="ft-explore-side">
              <p class="ft-play">
                {t(
                  `Mains jouées ici : ${pct(s.playIcm)} en ICM, ${pct(s.playChip)} en jetons (sur les mains qui arrivent à ce spot).`,
                  `Hands played here: ${pct(s.playIcm)} under ICM, ${pct(s.playChip)} in chips (over the hands that reach this spot).`,
                )}
              </p>
              <Correction data={ctrl.exploreCorrection()} />
              {e.exploit && (
                <p class="muted ft-exploit">
                  {t(
                    `Exploitabilité : ICM ${e.exploit.icm} du prize pool par coup (${whole(e.exploit.icmIters)} itérations), jetons ${oneDecimal(e.exploit.chip)} mbb (${whole(e.exploit.chipIters)} itérations).`,
                    `Exploitability: ICM ${e.exploit.icm} of the prize pool per hand (${whole(e.exploit.icmIters)} iterations), chips ${oneDecimal(e.exploit.chip)} mbb (${whole(e.exploit.chipIters)} iterations).`,
                  )}
                </p>
              )}
            </div>
          </div>
        </>
      )}
    </div>
  );
}
