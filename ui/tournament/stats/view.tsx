// The Stats tab: the mode tabs, six figures, the cumulative net chart, every
// result with its removal and the best finish, then the bankroll card and the
// start-over block.
import { useMemo } from 'preact/hooks';
import { money, oneDecimal, ordinal, ordinalSuffix, pct, percentSign, signedIfNonZero, whole } from '../../app/format';
import { t } from '../../app/i18n';
import { LineChart } from '../../shared/chart/chart';
import { TwoPressButton } from '../../shared/two_press/two_press';
import type { BankrollCtrl } from '../bankroll/ctrl';
import { BankrollCard, signedMoney } from '../bankroll/view';
import { RECENT_ROWS, rowId, type Selection, type StatsCtrl } from './ctrl';
import { netCents, type CurvePoint, type ModeTab, type Result } from './results';
import './stats.css';

const MINUS = '\u2212';
const GOLD = '#D9B26A';

const dateText = (ms: number) => new Date(ms).toLocaleDateString(t('fr-FR', 'en-US'), { day: 'numeric', month: 'short', year: 'numeric' });
const players = (n: number) => t(`${whole(n)} j.`, `${whole(n)} pl.`);
const placeOf = (place: number, field: number) => t(`${place}${ordinalSuffix(place)} sur ${whole(field)}`, `${place}${ordinalSuffix(place)} of ${whole(field)}`);
const bb = (x: number) => `${oneDecimal(x)} bb`;
const lost = (x: number) => (Math.round(x * 10) > 0 ? `${MINUS}${bb(x)}` : '0');
const signedBB = (x: number) => `${signedIfNonZero(x, 1)} bb`;
// French plurals start at 2, English ones at everything but 1.
const fr = (n: number, word: string) => (n > 1 ? word + 's' : word);
const en = (n: number, word: string) => (n === 1 ? word : word + 's');
const netClass = (dollars: number) => (dollars > 0 ? 'pos' : dollars < 0 ? 'neg' : '');

const MODES: { id: ModeTab; fr: string; en: string }[] = [
  { id: 'all', fr: 'Tous les modes', en: 'All modes' },
  { id: 'learn', fr: 'Apprentissage', en: 'Practice' },
  { id: 'serious', fr: 'Sérieux', en: 'Serious' },
];

function Figure({ label, value, hint, tone }: { label: string; value: string; hint: string; tone?: string }) {
  return (
    <div class="st-figure">
      <div class="st-label">{label}</div>
      <div class={`st-value ${tone ?? ''}`}>{value}</div>
      <div class="st-hint">{hint}</div>
    </div>
  );
}

function Figures({ sel }: { sel: Selection }) {
  const s = sel.summary;
  return (
    <div class="st-figures" data-figures>
      <Figure label={t('Tournois', 'Tournaments')} value={whole(s.count)}
        hint={t(`${whole(s.wins)} ${fr(s.wins, 'victoire')} · ${whole(s.hands)} mains`, `${whole(s.wins)} ${en(s.wins, 'win')} · ${whole(s.hands)} hands`)} />
      <Figure label={t('Gains nets', 'Net winnings')} value={signedMoney(s.net)} tone={netClass(s.net)}
        hint={t(`${money(s.buyins)} de buy-ins`, `${money(s.buyins)} in buy-ins`)} />
      <Figure label="ROI" value={signedIfNonZero(s.roiPct, 0) + percentSign()} tone={netClass(s.roiPct)} hint={`ITM ${pct(s.itm)}`} />
      <Figure label={t('Décisions correctes', 'Correct decisions')} value={pct(s.correct)}
        hint={t(`${whole(s.graded)} jugées`, `${whole(s.graded)} graded`)} />
      <Figure label={t('EV perdue', 'EV lost')} value={Math.round(s.evLost * 10) > 0 ? `${MINUS}${bb(s.evLost)}` : '0 bb'}
        hint={t(`${oneDecimal(s.evPerTournament)} bb par tournoi`, `${oneDecimal(s.evPerTournament)} bb per tournament`)} />
      <Figure label={t('Chance', 'Luck')} value={signedBB(s.luck)} hint={t('all-in EV cumulée', 'cumulative all-in EV')} />
    </div>
  );
}

function tipOf(p: CurvePoint): string {
  const r = p.result;
  const prize = r.prize > 0 ? money(r.prize) : t('pas payé', 'no cash');
  const place = r.place > 0 ? placeOf(r.place, r.field) : '—';
  return `${r.name} · ${dateText(r.date)}\n${place} · ${prize}\n${t('Cumul', 'Total')} ${signedMoney(p.total)}`;
}

function CumulativeChart({ sel }: { sel: Selection }) {
  const { curve, series } = sel;
  const range = series.range;
  const props = useMemo(
    () => ({
      lines: [
        { values: series.totals, colour: GOLD, width: 2, points: series.dots },
        ...(series.zeroLine ? [{ values: series.xs.map(() => 0), colour: '#9aa7b3', dash: [5, 5], width: 1 }] : []),
      ],
      yRange: [range.lo, range.hi] as [number, number],
    }),
    [series],
  );
  return (
    <LineChart
      xs={series.xs}
      lines={props.lines}
      width={860}
      height={200}
      margins={{ left: 84, right: 12, top: 12, bottom: 22 }}
      yRange={props.yRange}
      yTicks={range.grid}
      yLabel={(y) => signedMoney(y)}
      xTicks={[]}
      xLabel={() => ''}
      xEnds={[dateText(curve[0].result.date), dateText(curve[curve.length - 1].result.date)]}
      hover={(i) => (i === 0 ? `${t('Départ', 'Start')} · ${money(0)}` : tipOf(curve[i - 1]))}
      ariaLabel={t('Gains nets cumulés', 'Cumulative net winnings')}
    />
  );
}

function ResultsTable({ ctrl, sel }: { ctrl: StatsCtrl; sel: Selection }) {
  const rows = ctrl.rows();
  const n = sel.list.length;
  const best = sel.best;
  return (
    <>
      <div class="st-table-wrap">
        <table class="st-results" data-results>
          <thead>
            <tr>
              <th>Date</th>
              <th>{t('Tournoi', 'Tournament')}</th>
              <th class="num">{t('Place', 'Finish')}</th>
              <th class="num">{t('Gain', 'Winnings')}</th>
              <th class="num">{t('Mains', 'Hands')}</th>
              <th class="num">{t('Décisions', 'Decisions')}</th>
              <th class="num">{t('EV perdue', 'EV lost')}</th>
              <th class="num">{t('Chance', 'Luck')}</th>
              <th />
            </tr>
          </thead>
          <tbody>
            {rows.map((r) => (
              <Row key={rowId(r)} ctrl={ctrl} r={r} />
            ))}
          </tbody>
        </table>
      </div>
      {n > RECENT_ROWS && (
        <button class="link" data-toggle-rows onClick={ctrl.toggleAll}>
          {ctrl.showAll
            ? t(`Afficher les ${RECENT_ROWS} plus récents`, `Show the ${RECENT_ROWS} most recent`)
            : t(`Afficher les ${whole(n)} tournois`, `Show all ${whole(n)} tournaments`)}
        </button>
      )}
      {best && (
        <p class="st-best" data-best>
          {t(
            `Meilleure performance : ${placeOf(best.place, best.field)} (${best.name}).`,
            `Best finish: ${placeOf(best.place, best.field)} (${best.name}).`,
          )}
        </p>
      )}
    </>
  );
}

function Row({ ctrl, r }: { ctrl: StatsCtrl; r: Result }) {
  const decisions = typeof r.decisions === 'number' ? r.decisions : 0;
  return (
    <tr data-row={rowId(r)} data-serious={r.serious === true ? '1' : '0'}>
      <td>{dateText(r.date)}</td>
      <td class="st-name" title={r.name}>
        {r.name} · {players(r.field)}
        {r.serious === true && <span class="st-serious">{t(' · Sérieux', ' · Serious')}</span>}
      </td>
      <td class="num">{r.place > 0 ? ordinal(r.place) : '—'}</td>
      <td class={`num ${r.prize > 0 ? netClass(netCents(r)) : ''}`}>{r.prize > 0 ? money(r.prize) : '—'}</td>
      <td class="num">{whole(typeof r.hands === 'number' ? r.hands : 0)}</td>
      <td class="num">{`${whole(r.correctPct)}${percentSign()} (${whole(decisions)})`}</td>
      <td class="num">{lost(r.evLost)}</td>
      <td class="num">{signedBB(typeof r.luckBB === 'number' ? r.luckBB : 0)}</td>
      <td>
        <TwoPressButton arm={ctrl.arm} id={`row:${rowId(r)}`} label={t('Retirer', 'Remove')} confirm={t('Sûr ?', 'Sure?')} onConfirm={() => ctrl.remove(r)} small />
      </td>
    </tr>
  );
}

function StartOver({ ctrl }: { ctrl: StatsCtrl }) {
  const c = ctrl.counts();
  return (
    <section class="block st-reset" data-card="start-over">
      <h2>{t('Repartir de zéro', 'Start over')}</h2>
      <div class="st-reset-grid">
        <div>
          <h3>{t('Mode Apprentissage', 'Practice mode')}</h3>
          <p class="muted">
            {t(
              `Efface les ${whole(c.learn)} ${fr(c.learn, 'tournoi')} ${fr(c.learn, 'gratuit')} des stats. Le mode Sérieux et ta bankroll ne bougent pas.`,
              `Clears ${whole(c.learn)} free ${en(c.learn, 'tournament')} from your stats. Serious mode and your bankroll stay as they are.`,
            )}
          </p>
          <TwoPressButton arm={ctrl.arm} id="reset:learn" label={t('Remettre à zéro l’Apprentissage', 'Reset Practice mode')}
            confirm={t('Confirmer : effacer l’Apprentissage', 'Confirm: clear Practice mode')} onConfirm={ctrl.resetPractice} disabled={c.learn === 0} />
        </div>
        <div>
          <h3>{t('Mode Sérieux', 'Serious mode')}</h3>
          <p class="muted">
            {t(
              `Efface les ${whole(c.serious)} ${fr(c.serious, 'tournoi')} Sérieux des stats et remet la bankroll à son capital de départ. Le mode Apprentissage ne bouge pas.`,
              `Clears ${whole(c.serious)} Serious ${en(c.serious, 'tournament')} from your stats and resets your bankroll to its starting amount. Practice mode stays as it is.`,
            )}
          </p>
          <TwoPressButton arm={ctrl.arm} id="reset:serious" label={t('Remettre à zéro le Sérieux', 'Reset Serious mode')}
            confirm={t('Confirmer : effacer le Sérieux et la bankroll', 'Confirm: clear Serious mode and the bankroll')} onConfirm={ctrl.resetSerious} />
        </div>
      </div>
    </section>
  );
}

function emptyMode(m: ModeTab): string {
  return m === 'serious'
    ? t('Aucun tournoi terminé en mode Sérieux.', 'No finished tournament in Serious mode.')
    : t('Aucun tournoi terminé en mode Apprentissage.', 'No finished tournament in Practice mode.');
}

export function StatsPage({ ctrl, bankroll }: { ctrl: StatsCtrl; bankroll: BankrollCtrl }) {
  const counts = ctrl.counts();
  const sel = ctrl.selection();
  return (
    <div class="tab-page stats-page" data-page="stats">
      <h1>{t('Stats', 'Stats')}</h1>
      {counts.all === 0 ? (
        <section class="block st-empty" data-card="no-results">
          <p>
            {t(
              'Pas encore de tournoi terminé. Tes résultats, ton ROI et la qualité de tes décisions apparaîtront ici dès ta première partie.',
              'No finished tournament yet. Your results, your ROI and the quality of your decisions will show up here after your first game.',
            )}
          </p>
          <button class="primary" onClick={ctrl.play}>{t('Jouer un tournoi', 'Play a tournament')}</button>
        </section>
      ) : (
        <>
          <p class="lead">
            {t(
              `Tes ${whole(counts.all)} derniers tournois terminés (jusqu’à 500). Argent fictif.`,
              `Your ${whole(counts.all)} most recent finished tournaments (up to 500). Play money.`,
            )}
          </p>
          <div class="segmented st-modes" role="group">
            {MODES.map((m) => (
              <button key={m.id} data-mode={m.id} class={ctrl.mode === m.id ? 'pressed' : ''} aria-pressed={ctrl.mode === m.id} onClick={() => ctrl.setMode(m.id)}>
                {t(m.fr, m.en)} ({whole(counts[m.id])})
              </button>
            ))}
          </div>
          {sel.list.length === 0 ? (
            <section class="block">
              <p class="muted" data-empty-mode>{emptyMode(ctrl.mode)}</p>
            </section>
          ) : (
            <>
              <section class="block" data-card="summary">
                <Figures sel={sel} />
              </section>
              <section class="block" data-card="cumulative">
                <h2>
                  {t('Gains nets cumulés', 'Cumulative net winnings')}{' '}
                  <span class="muted">{t('du plus ancien au plus récent', 'from oldest to most recent')}</span>
                </h2>
                <CumulativeChart sel={sel} />
              </section>
              <section class="block" data-card="results">
                <h2>{t('Tous les tournois', 'All tournaments')}</h2>
                <p class="muted">
                  {t(
                    'Un tournoi interrompu ou qui fausse tes moyennes ? « Retirer » l’enlève des stats (et de la bankroll s’il était en mode Sérieux).',
                    'A tournament that got cut short or skews your averages? “Remove” takes it out of your stats (and out of the bankroll if it was played in Serious mode).',
                  )}
                </p>
                <ResultsTable ctrl={ctrl} sel={sel} />
              </section>
            </>
          )}
        </>
      )}
      <h2 class="st-section">Bankroll</h2>
      <BankrollCard ctrl={bankroll} />
      <StartOver ctrl={ctrl} />
    </div>
  );
}
